#pragma once
// A scene with canvases whose units are screen pixels (reference 540x960 on a 540x960 screen), and
// helpers to build elements and to drive the pointer and keys frame by frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using namespace eng;

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Input::Reset();
        Screen::SetSize(540, 960);
    }
    ~UiFixture() override { Input::Reset(); }

    GameObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject& go = scene.CreateObject(name);
        auto& c = go.AddComponent<Canvas>();
        c.SetReferenceResolution({540.0f, 960.0f});
        c.SetSortOrder(sortOrder);
        return go;
    }
    // A child centred on the point `center` of the parent's lower-left corner (anchors at 0, 0).
    static GameObject& Box(GameObject& parent, const std::string& name, Vec2 center, Vec2 size) {
        GameObject& go = parent.CreateChild(name);
        go.AddComponent<RectTransform>().Place({0.0f, 0.0f}, {0.5f, 0.5f}, center, size);
        return go;
    }
    static Image& ImageBox(GameObject& parent, const std::string& name, Vec2 center, Vec2 size) {
        return Box(parent, name, center, size).AddComponent<Image>();
    }
    // A button with an image, and a counter of its presses.
    struct Pressable {
        GameObject* object;
        Button* button;
        int presses = 0;
    };
    Pressable& MakeButton(GameObject& parent, const std::string& name, Vec2 center, Vec2 size) {
        auto& slot = buttons_[buttonCount_++];
        GameObject& go = Box(parent, name, center, size);
        go.AddComponent<Image>();
        slot.object = &go;
        slot.button = &go.AddComponent<Button>();
        slot.presses = 0;
        Pressable* p = &slot;
        slot.button->OnPress.Subscribe(*slot.button, [p] { ++p->presses; });
        return slot;
    }

    void Frame() {
        Input::BeginFrame();
        scene.Frame();
    }
    void Tap(Vec2 at) {
        Input::SetPointer(true, at);
        Frame();
        Input::SetPointer(false, at);
        Frame();
    }
    void PressKey(Key k) {
        Input::SetKey(k, true);
        Frame();
        Input::SetKey(k, false);
        Frame();
    }
    UiSystem& ui() { return scene.System<UiSystem>(); }

    Scene scene;

private:
    Pressable buttons_[16];
    int buttonCount_ = 0;
};

}  // namespace uitest
