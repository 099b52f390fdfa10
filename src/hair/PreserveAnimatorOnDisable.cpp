/*
 * Copies the animator's float, int and bool parameters into a list on disable and writes them back
 * through the matching setters on enable. Start looks up the animator, so a disable or enable that
 * comes before it saves and restores nothing. The list holds the values of one hide only and is
 * empty again after the restore.
 */
#include "src/hair/PreserveAnimatorOnDisable.h"

#include "engine/core/GameObject.h"

namespace salon {

using engine::AnimatorControllerParameterType;

void PreserveAnimatorOnDisable::Start() { animator = gameObject().GetComponent<engine::Animator>(); }

void PreserveAnimatorOnDisable::OnDisable() {
    // Hidden before its first frame: there is no animator yet and nothing to keep.
    if (!animator) return;
    for (const auto& p : animator->parameters()) {
        AnimParam saved;
        // The type travels with the value, as it tells OnEnable which field to read and which
        // setter to call.
        saved.type = p.type;
        saved.paramName = p.name;
        switch (p.type) {
            case AnimatorControllerParameterType::Float:
                saved.floatValue = animator->GetFloat(p.name);
                break;
            case AnimatorControllerParameterType::Int:
                saved.intValue = animator->GetInteger(p.name);
                break;
            case AnimatorControllerParameterType::Bool:
                saved.boolValue = animator->GetBool(p.name);
                break;
            case AnimatorControllerParameterType::Trigger:
                continue;  // a pulse, not a state
        }
        // Triggers do not get here: the continue above moves on to the next parameter instead of
        // just leaving the switch.
        parameters.push_back(std::move(saved));
    }
}

void PreserveAnimatorOnDisable::OnEnable() {
    if (!animator) {
        parameters.clear();
        return;
    }
    for (const auto& p : parameters) {
        switch (p.type) {
            case AnimatorControllerParameterType::Float:
                animator->SetFloat(p.paramName, p.floatValue);
                break;
            case AnimatorControllerParameterType::Int:
                animator->SetInteger(p.paramName, p.intValue);
                break;
            case AnimatorControllerParameterType::Bool:
                animator->SetBool(p.paramName, p.boolValue);
                break;
            case AnimatorControllerParameterType::Trigger:
                break;
        }
    }
    // Without this the next OnDisable would append a second set behind the old values.
    parameters.clear();
}

}  // namespace salon
