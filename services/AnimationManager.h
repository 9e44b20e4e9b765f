#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "services/AnimationEnd.h"
#include "services/AnimationWorld.h"
#include "services/Utility.h"

#include <functional>
#include <string>

namespace curator {

// The tween engine. Each operation only builds a routine; the caller runs it with its own
// StartCoroutine, so an animation stops, without snapping or ending, when that component is destroyed
// or deactivated. Progress t runs from 0 by frame time / duration; most routines shape it with
// 3c^2 - 2c^3 of the interpolation function's value c clamped to 0..1. The animated object may vanish
// mid-way: steps then change nothing and endings only touch an object that still exists.
class AnimationManager : public engine::Component {
    ENGINE_COMPONENT(AnimationManager)
public:
    using InterpolationFunction = std::function<float(float)>;
    using TranslateFunction = std::function<engine::Vec3(float)>;
    using DestinationFunction = std::function<engine::Vec3()>;
    using CompletionFunction = Utility::CompletionFunction;
    using Target = engine::Handle<engine::GameObject>;

    static inline AnimationManager* Instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    static engine::Routine Translate(Target transform, engine::Vec3 translation,
                                     AnimationWorld animationWorld, float duration,
                                     InterpolationFunction interpolationFunction, AnimationEnd animationEnd,
                                     float delay, CompletionFunction completionFunction);
    // Follows the path unshaped: t goes to the function as it is, slightly past 1 on the last step.
    static engine::Routine Translate(Target transform, TranslateFunction translateFunction, float duration,
                                     float delay, CompletionFunction completionFunction);
    // Toward a destination asked again on every step, so that it may move.
    static engine::Routine MoveItem(Target transform, DestinationFunction destinationFunction,
                                    AnimationWorld animationWorld, float duration,
                                    InterpolationFunction interpolationFunction, AnimationEnd animationEnd,
                                    float delay, CompletionFunction completionFunction);
    // No snap at the end: the last value is the one of the step that reached t >= 1.
    static engine::Routine Scale(Target transform, float startScale, float endScale, float duration,
                                 InterpolationFunction interpolationFunction, bool destroy, float delay);
    // Limit: each step scales the pivot offset by endScale / startScale again, so the offset grows
    // every frame; nothing in the game calls it.
    static engine::Routine ScaleAround(Target transform, engine::Vec3 pivot, float startScale, float endScale,
                                       float duration, InterpolationFunction interpolationFunction,
                                       bool destroy, float delay);
    // Factors of the object's scale as it is when the animation starts.
    static engine::Routine ScaleBy(Target transform, float startScale, float endScale, float duration,
                                   InterpolationFunction interpolationFunction, AnimationEnd animationEnd,
                                   float delay, CompletionFunction completionFunction);
    // About the object's own axes, unshaped.
    static engine::Routine Rotate(Target transform, engine::Vec3 degrees, float time);
    static engine::Routine RotateTo(Target transform, engine::Quat endRotation, float time,
                                    InterpolationFunction interpolationFunction,
                                    CompletionFunction completionFunction);
    static engine::Routine LookAt(Target transform, Target target, float time,
                                  InterpolationFunction interpolationFunction);

    // 3c^2 - 2c^3 of c = f(t) clamped to 0..1; a value that is not a number counts as 0.
    static float Shape(float interpolated);

private:
    static engine::Vec3 ReadPosition(engine::GameObject& object, AnimationWorld space);
    static void WritePosition(engine::GameObject& object, AnimationWorld space, engine::Vec3 position);
    static void ApplyEnd(const Target& transform, AnimationEnd animationEnd);
};

} // namespace curator
