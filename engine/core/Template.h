#pragma once
// A builder of an object tree. Copying a template (Engine::Instantiate)
// runs the builder again, so every copy is a fresh tree whose fields the
// builder sets before the copy wakes.

#include <functional>
#include <string>

namespace engine {

class Engine;
class GameObject;

struct Template {
    std::string name;
    std::function<GameObject*(Engine&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
