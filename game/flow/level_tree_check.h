#pragma once
// What a level tree may not carry, checked after it is built and before anything in
// it wakes. A level that brings a second game controller, screen controller or any
// other of the game's single managers (or the whole main scene) would fight the
// ones already running: the win popup never opens, or the old level stays on screen
// under the new one. Two LevelContent or two DragHand make two levels in one.
//
// CheckLevelTree throws LoadError naming the file, the object's path and the
// component: "Level/lv3.json: lv3/Managers.GameController: ...".

#include <string>

namespace yoink {

class GameObject;

void CheckLevelTree(const GameObject& root, const std::string& file);

}  // namespace yoink
