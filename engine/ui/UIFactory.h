#pragma once
// Small builders for user-interface objects made in code (scenes, run-time
// canvases, tests).

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Image;
class Text;

// An object with a RectTransform under `parent`.
GameObject* CreateUIObject(Engine& engine, std::string name, Transform* parent, Vec2 size = {100, 100},
                           Vec2 anchoredPosition = {});
// A root canvas object.
Canvas* CreateCanvas(Engine& engine, std::string name, int sortingOrder = 0);
// An object with an image of a plain colour.
Image* CreateImage(Engine& engine, std::string name, Transform* parent, Vec2 size, Vec2 anchoredPosition = {},
                   Color color = Color::white());
Text* CreateText(Engine& engine, std::string name, Transform* parent, std::string text, Vec2 size, int fontSize = 14);

}  // namespace engine
