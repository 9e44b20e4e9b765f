/*
 * Coroutines that move, scale or turn one object over a span of time. They share one pattern:
 * build a Progress, wait out the delay where there is one, then repeatedly advance t, turn it into
 * a value, write that to the transform and yield a frame. A start value taken from the object is
 * read once, so changes made to the same property by other code during the animation are
 * overwritten on the next step. End actions run after the loop and before the completion call. The
 * routines are static and do not use Instance.
 */
#include "services/AnimationManager.h"

#include "core/Singleton.h"
#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <cmath>
#include <limits>

namespace curator {

ENGINE_REGISTER_COMPONENT(AnimationManager);

using engine::NextFrame;
using engine::Quat;
using engine::Routine;
using engine::Vec3;
using engine::WaitForSeconds;

namespace {

// Raw progress of one routine: rate is 1 / duration; a zero duration jumps past 1 on the first step
// (even in a frame of zero length) so the routine ends on the next frame.
struct Progress {
    // Can finish above 1, so the functions handed to the routines must accept such arguments, and
    // infinity when the duration is zero or negative.
    float t = 0;
    float rate;
    explicit Progress(float duration)
        : rate(duration > 0 ? 1.0f / duration : std::numeric_limits<float>::infinity()) {}
    void Advance() {
        float dt = engine::Time::deltaTime();
        // Infinity is assigned rather than multiplied because 0 * infinity is not a number; if f
        // passed that on, Shape would turn it into 0 and a routine without a final snap would stop
        // at its start value. With a duration of 0.5 the rate is 2, so a frame of 0.02 s adds
        // 0.04.
        t += std::isinf(rate) ? rate : dt * rate;
    }
};

// Does not clamp s itself; the callers here pass the result of Shape, which stays within 0..1.
Vec3 Mix(Vec3 a, Vec3 b, float s) {
    return a + (b - a) * s;
}
float Mix(float a, float b, float s) {
    return a + (b - a) * s;
}

} // namespace

void AnimationManager::Awake() {
    Singleton::Claim(Instance, this);
}

void AnimationManager::OnDestroy() {
    Singleton::Release(Instance, this);
}

float AnimationManager::Shape(float interpolated) {
    // Both comparisons fail for a value that is not a number, which is how it ends up as 0. An
    // input of 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625: the curve starts slowly and
    // flattens again near 1.
    float c = interpolated > 1 ? 1 : (interpolated > 0 ? interpolated : 0);
    return 3 * c * c - 2 * c * c * c;
}

// A routine must read and write in the same space, or a local start would be written back as a
// world position.
Vec3 AnimationManager::ReadPosition(engine::GameObject& object, AnimationWorld space) {
    return space == AnimationWorld::Global ? object.transform().position()
                                           : object.transform().localPosition();
}

void AnimationManager::WritePosition(engine::GameObject& object, AnimationWorld space, Vec3 position) {
    if (space == AnimationWorld::Global)
        object.transform().SetPosition(position);
    else
        object.transform().SetLocalPosition(position);
}

void AnimationManager::ApplyEnd(const Target& transform, AnimationEnd animationEnd) {
    // The handle is resolved here, after the last yield, because the object may have gone during
    // that frame. None matches neither test below and leaves the object as it is.
    engine::GameObject* object = transform.get();
    if (!object) return;
    if (animationEnd == AnimationEnd::Disable) object->SetActive(false);
    if (animationEnd == AnimationEnd::Destroy) object->world().Destroy(object);
}

Routine AnimationManager::Translate(Target transform, Vec3 translation, AnimationWorld animationWorld,
                                    float duration, InterpolationFunction f, AnimationEnd animationEnd,
                                    float delay, CompletionFunction completion) {
    Progress p(duration);
    if (delay > 0) co_await WaitForSeconds{delay};
    // Read after the delay, so the move starts from where the object is by then. The zero fallback
    // is never written while the handle is empty.
    Vec3 start = transform ? ReadPosition(*transform, animationWorld) : Vec3(0);
    Vec3 end = start + translation;
    // With <= a step that lands exactly on 1 is followed by one more; the curve is flat there
    // because Shape clamps.
    while (p.t <= 1) {
        p.Advance();
        if (transform) WritePosition(*transform, animationWorld, Mix(start, end, Shape(f(p.t))));
        co_await NextFrame{};
    }
    // Sets the exact end whatever f returned last: a curve that ends at 0.5 would otherwise leave
    // the object halfway. This happens one frame after the last step.
    if (transform) WritePosition(*transform, animationWorld, end);
    ApplyEnd(transform, animationEnd);
    if (completion) completion();
}

Routine AnimationManager::Translate(Target transform, TranslateFunction path, float duration, float delay,
                                    CompletionFunction completion) {
    Progress p(duration);
    if (delay > 0) co_await WaitForSeconds{delay};
    while (p.t <= 1) {
        p.Advance();
        // The path gives world positions and is called only while the object exists.
        if (transform) transform->transform().SetPosition(path(p.t));
        co_await NextFrame{};
    }
    // The last step may have asked for a point past the end, so the path is evaluated once more at
    // exactly 1.
    if (transform) transform->transform().SetPosition(path(1));
    if (completion) completion();
}

Routine AnimationManager::MoveItem(Target transform, DestinationFunction destination,
                                   AnimationWorld animationWorld, float duration, InterpolationFunction f,
                                   AnimationEnd animationEnd, float delay, CompletionFunction completion) {
    Progress p(duration);
    if (delay > 0) co_await WaitForSeconds{delay};
    Vec3 start = transform ? ReadPosition(*transform, animationWorld) : Vec3(0);
    while (p.t <= 1) {
        p.Advance();
        // Only the start is fixed. The blend is taken anew between it and the current destination,
        // so the object still arrives if the destination moves; destination must therefore stay
        // callable until the routine ends.
        if (transform) WritePosition(*transform, animationWorld, Mix(start, destination(), Shape(f(p.t))));
        co_await NextFrame{};
    }
    if (transform) WritePosition(*transform, animationWorld, destination());
    ApplyEnd(transform, animationEnd);
    if (completion) completion();
}

Routine AnimationManager::Scale(Target transform, float startScale, float endScale, float duration,
                                InterpolationFunction f, bool destroy, float delay) {
    Progress p(duration);
    if (delay > 0) co_await WaitForSeconds{delay};
    // Stops as soon as t reaches 1. The object keeps its own scale during the delay and takes
    // startScale only near the first step.
    while (p.t < 1) {
        p.Advance();
        if (transform) transform->transform().SetLocalScale(Vec3(Mix(startScale, endScale, Shape(f(p.t)))));
        co_await NextFrame{};
    }
    if (destroy) ApplyEnd(transform, AnimationEnd::Destroy);
}

Routine AnimationManager::ScaleAround(Target transform, Vec3 pivot, float startScale, float endScale,
                                      float duration, InterpolationFunction f, bool destroy, float delay) {
    Progress p(duration);
    if (delay > 0) co_await WaitForSeconds{delay};
    while (p.t < 1) {
        p.Advance();
        if (engine::GameObject* object = transform.get()) {
            engine::Transform& tr = object->transform();
            tr.SetLocalScale(Vec3(Mix(startScale, endScale, Shape(f(p.t)))));
            tr.SetLocalPosition(pivot + (tr.localPosition() - pivot) * (endScale / startScale));
        }
        co_await NextFrame{};
    }
    if (destroy) ApplyEnd(transform, AnimationEnd::Destroy);
}

Routine AnimationManager::ScaleBy(Target transform, float startScale, float endScale, float duration,
                                  InterpolationFunction f, AnimationEnd animationEnd, float delay,
                                  CompletionFunction completion) {
    Progress p(duration);
    if (delay > 0) co_await WaitForSeconds{delay};
    // An object that is gone before the start completes at once, so a caller waiting for the
    // callback is not held up. One that vanishes later still lets the loop run its full time
    // before completion.
    if (!transform) {
        if (completion) completion();
        co_return;
    }
    // Taken once as the base for both factors: a scale of (2, 1, 1) with endScale 0.5 ends at (1,
    // 0.5, 0.5), keeping its proportions.
    Vec3 k = transform->transform().localScale();
    while (p.t < 1) {
        p.Advance();
        if (transform) transform->transform().SetLocalScale(Mix(k * startScale, k * endScale, Shape(f(p.t))));
        co_await NextFrame{};
    }
    ApplyEnd(transform, animationEnd);
    if (completion) completion();
}

Routine AnimationManager::Rotate(Target transform, Vec3 degrees, float time) {
    Progress p(time);
    Quat start = transform ? transform->transform().rotation() : Quat(1, 0, 0, 0);
    // Multiplying on the right applies the turn in the object's own frame; swapping the operands
    // would turn it about the world axes.
    Quat end = start * engine::math::Euler(degrees);
    while (p.t < 1) {
        p.Advance();
        if (transform) transform->transform().SetRotation(engine::math::Slerp(start, end, p.t));
        co_await NextFrame{};
    }
}

Routine AnimationManager::RotateTo(Target transform, Quat endRotation, float time, InterpolationFunction f,
                                   CompletionFunction completion) {
    Progress p(time);
    Quat start = transform ? transform->transform().rotation() : Quat(1, 0, 0, 0);
    while (p.t < 1) {
        p.Advance();
        if (transform)
            transform->transform().SetRotation(engine::math::Slerp(start, endRotation, Shape(f(p.t))));
        co_await NextFrame{};
    }
    // Runs even when the object vanished on the way, one frame after the last step.
    if (completion) completion();
}

Routine AnimationManager::LookAt(Target transform, Target target, float time, InterpolationFunction f) {
    Progress p(time);
    Quat start = transform ? transform->transform().rotation() : Quat(1, 0, 0, 0);
    // Stays equal to the start when either object is missing, so the routine then runs its time
    // without turning anything. The direction is taken once; a target that moves later is not
    // followed.
    Quat end = start;
    if (transform && target)
        end = engine::math::LookRotation(target->transform().position() - transform->transform().position(),
                                         engine::math::Up());
    while (p.t < 1) {
        p.Advance();
        if (transform) transform->transform().SetRotation(engine::math::Slerp(start, end, Shape(f(p.t))));
        co_await NextFrame{};
    }
}

} // namespace curator
