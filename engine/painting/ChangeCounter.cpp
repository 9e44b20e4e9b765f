/*
 * Compares a canvas with a stored copy of its starting bytes and counts the covered texels that
 * differ. Snapshot keeps that copy together with the texture's version; the count is renewed only
 * when someone asks for it, and reused while the version stays the same. Without a canvas that can
 * be prepared, the results stay at zero.
 */
#include "engine/painting/ChangeCounter.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/painting/PaintableTexture.h"

#include <cstdlib>

namespace engine {

ENGINE_REGISTER_COMPONENT(ChangeCounter);

void ChangeCounter::Describe(FieldVisitor& v) {
    v.Field("tolerance", tolerance);
}

PaintableTexture* ChangeCounter::canvas() const {
    return gameObject().GetComponentInParent<PaintableTexture>();
}

bool ChangeCounter::Snapshot() {
    PaintableTexture* c = canvas();
    if (!c || !c->Prepare()) return false;
    start_ = c->texture()->pixels();
    countedVersion_ = c->texture()->version();
    changed_ = 0;
    return true;
}

void ChangeCounter::Recount() {
    PaintableTexture* c = canvas();
    if (!c || !c->prepared()) return;
    // A counter asked before it has a start takes one here, so its count begins at 0.
    if (start_.empty() && !Snapshot()) return;
    const Texture& t = *c->texture();
    if (t.version() == countedVersion_) return;
    const std::vector<uint8_t>& px = t.pixels();
    const std::vector<uint8_t>& covered = c->covered();
    // The tolerance in byte steps, rounded down: 0.02 gives 5.1, so 5, and a channel must move by
    // at least 6 to count.
    const int limit = static_cast<int>(tolerance * 255.0f);
    int n = 0;
    for (size_t i = 0; i < covered.size() && i * 4 + 3 < px.size() && i * 4 + 3 < start_.size(); ++i) {
        if (!covered[i]) continue;
        for (int k = 0; k < 4; ++k)
            if (std::abs(px[i * 4 + k] - start_[i * 4 + k]) > limit) {
                ++n;
                // One channel is enough; going on would count the same texel up to four times.
                break;
            }
    }
    changed_ = n;
    countedVersion_ = t.version();
}

int ChangeCounter::changedCount() {
    Recount();
    return changed_;
}

int ChangeCounter::totalCount() {
    PaintableTexture* c = canvas();
    return c && c->Prepare() ? c->coveredCount() : 0;
}

float ChangeCounter::ratio() {
    int total = totalCount();
    return total > 0 ? static_cast<float>(changedCount()) / total : 0.0f;
}

float ChangeCounter::GetRatio() {
    World* w = World::Current();
    if (!w) return 0;
    long changed = 0, total = 0;
    for (ChangeCounter* counter : w->FindObjectsOfType<ChangeCounter>()) {
        if (!counter->enabled()) continue;
        // The total comes first because it prepares the canvas that the count relies on. Summing
        // before dividing lets big canvases weigh more: 50 of 100 and 0 of 300 give 0.125, not the
        // mean 0.25.
        total += counter->totalCount();
        changed += counter->changedCount();
    }
    return total > 0 ? static_cast<float>(changed) / static_cast<float>(total) : 0.0f;
}

} // namespace engine
