/*
 * Fills a speed panel and slides its value and title labels from their start positions towards two
 * end markers. AnimateUI writes the texts and starts a Slide coroutine per label; CollectCoins
 * reads the coin text back as a number. Call Reset before a further AnimateUI, since the offset is
 * measured from the stored start but each slide begins where its label stands.
 */
#include "paintings/ResultUIController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include <charconv>
#include <cmath>
#include <string>

namespace curator {

ENGINE_REGISTER_COMPONENT(ResultUIController);

namespace {

void SetText(const engine::Handle<engine::Text>& h, const std::string& text) {
    if (engine::Text* t = h.get()) t->text = text;
}

} // namespace

void ResultUIController::Describe(engine::FieldVisitor& v) {
    v.Field("distanceText", distanceText);
    v.Field("distanceTextEnd", distanceTextEnd);
    v.Field("distanceTitleText", distanceTitleText);
    v.Field("distanceTitleTextEnd", distanceTitleTextEnd);
    v.Field("bestText", bestText);
    v.Field("betterThanText", betterThanText);
    v.Field("collectCointText", collectCointText);
}

void ResultUIController::AnimateUI(int value, int betterThan) {
    engine::Text* distance = distanceText.get();
    engine::Text* title = distanceTitleText.get();
    if (distance && title) {
        title->text = "Speed";
        distance->text = std::to_string(value) + "<size=90>kph</size>";
        // Taken once, before a slide has moved the labels; a later capture could store a shifted
        // place as the start.
        if (!hasInitializedStartPosition) {
            hasInitializedStartPosition = true;
            startDistanceTextPosition = distance->transform().position();
            startDistanceTitleTextPosition = title->transform().position();
        }
        if (engine::GameObject* end = distanceTextEnd.get())
            StartCoroutine(
                Slide(&distance->gameObject(), end->transform().position() - startDistanceTextPosition));
        if (engine::GameObject* end = distanceTitleTextEnd.get())
            StartCoroutine(
                Slide(&title->gameObject(), end->transform().position() - startDistanceTitleTextPosition));
    }
    SetText(bestText, "128<size=60>kph</size>");
    SetText(betterThanText,
            "Better than <color=yellow>" + std::to_string(betterThan) + "%</color> of players");
    SetText(collectCointText, "1");
}

int ResultUIController::CollectCoins() const {
    engine::Text* t = collectCointText.get();
    if (!t) return 0;
    const std::string& s = t->text;
    int coins = 0;
    // The whole text must be a number: 12 gives 12, while 12x, an empty text or a value too large
    // for int gives 0.
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), coins);
    return error == std::errc() && end == s.data() + s.size() ? coins : 0;
}

void ResultUIController::Reset() {
    // Before the first animation there is no stored start, and going on would send both labels to
    // the zero vector.
    if (!hasInitializedStartPosition) return;
    // Stopped first, or a slide still running would overwrite the restored positions.
    StopAllCoroutines();
    if (engine::Text* t = distanceText.get()) t->transform().SetPosition(startDistanceTextPosition);
    if (engine::Text* t = distanceTitleText.get()) t->transform().SetPosition(startDistanceTitleTextPosition);
}

// Eased by t^(1/3) and smoothed like every tween of the game.
engine::Routine ResultUIController::Slide(engine::Handle<engine::GameObject> label, engine::Vec3 by) {
    engine::GameObject* o = label.get();
    if (!o) co_return;
    engine::Vec3 from = o->transform().position();
    float elapsed = 0;
    while (elapsed < SLIDE_DURATION) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
        // With a duration of 1, elapsed 0.125 gives c = 0.5 and s = 0.5, so an eighth of the time
        // covers half the way. The clamp makes the last step end at from + by.
        float c = engine::math::Clamp01(std::cbrt(engine::math::Clamp01(elapsed / SLIDE_DURATION)));
        float s = c * c * (3 - 2 * c);
        if (engine::GameObject* target = label.get()) target->transform().SetPosition(from + by * s);
    }
}

} // namespace curator
