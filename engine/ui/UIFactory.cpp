/*
 * Builds interface objects in code: each builder makes a GameObject, gives it a RectTransform
 * first, then adds its own component and fills in the fields. The image and text builders share
 * CreateUIObject, while a canvas gets its own object with no parent.
 */
#include "engine/ui/UIFactory.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

GameObject* CreateUIObject(Engine& engine, std::string name, Transform* parent, Vec2 size, Vec2 anchoredPosition) {
    GameObject* obj = engine.CreateObject(std::move(name), parent);
    auto* rt = obj->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = anchoredPosition;
    return obj;
}

Canvas* CreateCanvas(Engine& engine, std::string name, int sortingOrder) {
    GameObject* obj = engine.CreateObject(std::move(name));
    // No size or position is set, because UISystem gives a root canvas the screen frame and does
    // not read this rectangle for it.
    obj->AddComponent<RectTransform>();
    Canvas* c = obj->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

Image* CreateImage(Engine& engine, std::string name, Transform* parent, Vec2 size, Vec2 anchoredPosition, Color color) {
    GameObject* obj = CreateUIObject(engine, std::move(name), parent, size, anchoredPosition);
    Image* img = obj->AddComponent<Image>();
    img->color = color;
    return img;
}

Text* CreateText(Engine& engine, std::string name, Transform* parent, std::string text, Vec2 size, int fontSize) {
    GameObject* obj = CreateUIObject(engine, std::move(name), parent, size);
    Text* t = obj->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    return t;
}

}  // namespace engine
