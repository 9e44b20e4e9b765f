#include "core/TimeManager.h"

#include "core/GameManager.h"
#include "core/Singleton.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Http.h"
#include "engine/Time.h"

#include <iostream>

namespace curator {

ENGINE_REGISTER_COMPONENT(TimeManager);

// GetTime reads no member, so it can be called while the object is still being built.
TimeManager::TimeManager() : dateTime(GetTime()) {}

std::string TimeManager::EndpointFor(const std::string& address) {
    if (address.empty()) return "";
    std::string base = address;
    if (base.size() >= 9 && base.compare(base.size() - 9, 9, PATH) == 0) return base;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + PATH;
}

void TimeManager::Describe(engine::FieldVisitor& v) {
    v.Field("url", url);
}

void TimeManager::Awake() {
    if (!Singleton::Claim(Instance, this)) return;
    // An address set in the scene wins over the one from the executable.
    if (url.empty()) url = EndpointFor(serverAddress_);
}

void TimeManager::OnDestroy() {
    Singleton::Release(Instance, this);
}

void TimeManager::Start() {
    if (!url.empty()) StartGettingTime();
}

void TimeManager::StartGettingTime() {
    if (started_) return; // one request per run
    started_ = true;
    // An address that can never work is said once, here, rather than failing quietly in the request.
    if (std::string problem = engine::Http::AddressProblem(url); !problem.empty())
        std::cerr << "Time server: " << problem << "; the clock runs from the device's time.\n";
    else
        StartCoroutine(RetrieveTime());
    StartCoroutine(UpdateServerTime());
}

DateTime::Value TimeManager::GetTime() const {
    engine::WallClock::LocalTime t = engine::WallClock::LocalNow();
    return DateTime::FromParts(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

engine::Routine TimeManager::RetrieveTime() {
    auto request = engine::Http::Main().Get(
        url, {{"Accept", "*/*"}, {"Accept-Encoding", "gzip, deflate"}, {"User-Agent", "runscope/0.1"}});
    // The frame loop polls the request; this routine only looks once a frame whether it has finished.
    co_await engine::WaitFor(request);
    // On a failed or unreadable reply the clock keeps ticking from local time.
    if (!request || !request->succeeded()) co_return;
    auto parsed = DateTime::Parse(request->body());
    if (!parsed) co_return;
    dateTime = *parsed;
    if (GameManager::Instance) GameManager::Instance->StartGame(false);
    DidRetrieveDateTime();
}

engine::Routine TimeManager::UpdateServerTime() {
    while (true) {
        // The stored form has four digits for the year: the clock stops at its last second rather
        // than write a time that no read accepts.
        if (dateTime < DateTime::MaxValue()) dateTime += std::chrono::seconds{1};
        if (UserManager::Instance) UserManager::Instance->SetLastPlayedTime(dateTime);
        co_await engine::WaitForSeconds{1};
    }
}

void TimeManager::DidRetrieveDateTime() {
    if (!UserManager::Instance) return;
    DateTime::Value last = UserManager::Instance->GetLastPlayedTime();
    // MinValue stands for "no usable time stored", so there is no interval to work out.
    if (last == DateTime::MinValue()) return;
    // Worked out but not used: nothing in the game rewards time away yet.
    [[maybe_unused]] auto secondsAway =
        std::chrono::duration_cast<std::chrono::seconds>(dateTime - last).count();
}

} // namespace curator
