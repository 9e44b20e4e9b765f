#pragma once
#include "core/DateTime.h"
#include "engine/Component.h"
#include "engine/Routine.h"

#include <string>

namespace curator {

// Fetches the date and time from the time endpoint once, keeps a clock that ticks once a second and
// writes it to the player record as the last-played time. It records; nothing rewards from it.
class TimeManager : public engine::Component {
    ENGINE_COMPONENT(TimeManager)
public:
    static inline TimeManager* Instance = nullptr;
    static constexpr const char* DateTimeFormat = "dd/MM/yyyy HH:mm:ss";
    static constexpr const char* PATH = "/time.php";

    // The endpoint; when the scene leaves it empty it comes from ServerAddress() at creation.
    std::string url;
    DateTime::Value dateTime; // the clock

    // The server's base address ("https://host[:port]"), set by the executable before the scene loads.
    // The player record is the store's only writer, so the address lives here, not in the store.
    static void SetServerAddress(std::string address) { serverAddress_ = std::move(address); }
    static const std::string& ServerAddress() { return serverAddress_; }
    // The base address with the endpoint's path; empty when no address is set.
    static std::string EndpointFor(const std::string& address);

    TimeManager();
    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    // Starts getting the time when an address is set; without one, no request and no clock.
    void Start() override;
    void OnDestroy() override;

    void StartGettingTime();
    engine::Routine RetrieveTime();
    DateTime::Value GetTime() const;
    bool hasStarted() const { return started_; }

private:
    engine::Routine UpdateServerTime();
    void DidRetrieveDateTime();

    static inline std::string serverAddress_;
    bool started_ = false;
};

} // namespace curator
