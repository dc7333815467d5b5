/*
 * Turns SDL events and scripted calls into per-frame pointer, touch and key state. Both sources
 * write to pending_, mostly through PointerDown, PointerUp and KeyEvent, which record an edge only
 * when the level really changes. BeginFrame then copies pending_ into frame_, which the getters
 * read, and clears the edges while levels and positions carry over. Positions are converted with
 * the Screen size current at that moment, so a new size must be set before the events that depend
 * on it.
 */
#include "engine/platform/Input.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

Input::FrameState Input::frame_;
Input::PendingState Input::pending_;


void Screen::SetSize(int w, int h) {
    // Clamped so that a 0 x 0 size becomes 1 x 1 and dividing by width or height cannot divide by
    // zero.
    width_ = std::max(1, w);
    height_ = std::max(1, h);
}

bool Input::AnyKeyPressed() {
    for (const auto& k : frame_.keys)
        if (k.pressed) return true;
    return false;
}

void Input::BeginFrame() {
    // A tap that starts and ends between two frames gives pressed and released both true with held
    // false.
    frame_.pressed = pending_.wentDown;
    frame_.released = pending_.wentUp;
    frame_.held = pending_.down;
    frame_.position = pending_.position;
    frame_.touchCount = pending_.touchCount;
    pending_.wentDown = false;
    pending_.wentUp = false;
    for (std::size_t i = 0; i < frame_.keys.size(); ++i) {
        KeyState& p = pending_.keys[i];
        // The copy must come before the clearing below, since p refers to the pending entry; held
        // is left alone so the key stays down next frame.
        frame_.keys[i] = p;
        p.pressed = false;
        p.released = false;
    }
}

void Input::Reset() {
    frame_ = FrameState{};
    pending_ = PendingState{};
}

void Input::PointerDown(Vec2 p) {
    pending_.position = p;
    // A repeated down only moves the pointer, so a script can call SetPointer(true, ...) every
    // frame of a drag and get a single press.
    if (!pending_.down) pending_.wentDown = true;
    pending_.down = true;
}

void Input::PointerUp(Vec2 p) {
    pending_.position = p;
    if (pending_.down) pending_.wentUp = true;
    pending_.down = false;
}

void Input::KeyEvent(Key k, bool down) {
    // Count would index one past the end of keys, and skipping Unknown keeps unmapped keys out of
    // AnyKeyPressed.
    if (k == Key::Unknown || k == Key::Count) return;
    KeyState& s = pending_.keys[Index(k)];
    if (down && !s.held) s.pressed = true;
    if (!down && s.held) s.released = true;
    s.held = down;
}

void Input::SetPointer(bool down, Vec2 position) {
    if (down)
        PointerDown(position);
    else
        PointerUp(position);
}

void Input::SetTouchCount(int count) { pending_.touchCount = std::max(0, count); }

void Input::SetKey(Key k, bool down) { KeyEvent(k, down); }

void Input::ReleaseAll() {
    // Released through the normal path, so the next frame still sees the release edges of whatever
    // was held.
    PointerUp(pending_.position);
    pending_.primaryFinger = -1;
    pending_.touchCount = 0;
    for (std::size_t i = 1; i < pending_.keys.size(); ++i) KeyEvent(static_cast<Key>(i), false);
}

void Input::HandleEvent(const SDL_Event& e, Vec2 scale) {
    const auto fromWindow = [&](int x, int y) {
        // Window points, y down -> drawable pixels, y up.
        return Vec2(static_cast<float>(x) * scale.x,
                    static_cast<float>(Screen::height()) - static_cast<float>(y) * scale.y);
    };
    const auto fromFinger = [](float nx, float ny) {
        // Normalised 0..1 of the window, y down.
        return Vec2(nx * static_cast<float>(Screen::width()), (1.0f - ny) * static_cast<float>(Screen::height()));
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                PointerDown(fromWindow(e.button.x, e.button.y));
            else
                PointerUp(fromWindow(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || pending_.primaryFinger >= 0) break;
            pending_.position = fromWindow(e.motion.x, e.motion.y);
            break;
        case SDL_FINGERDOWN:
            ++pending_.touchCount;
            // A finger landing while the pointer is already down is only counted; it does not take
            // over when the primary finger lifts.
            if (pending_.primaryFinger < 0 && !pending_.down) {
                pending_.primaryFinger = static_cast<std::int64_t>(e.tfinger.fingerId);
                PointerDown(fromFinger(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (static_cast<std::int64_t>(e.tfinger.fingerId) == pending_.primaryFinger)
                pending_.position = fromFinger(e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERUP:
            // Stays at zero when a finger lifts after ReleaseAll has already reset the count.
            pending_.touchCount = std::max(0, pending_.touchCount - 1);
            if (static_cast<std::int64_t>(e.tfinger.fingerId) == pending_.primaryFinger) {
                pending_.primaryFinger = -1;
                PointerUp(fromFinger(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_KEYDOWN:
            // After ReleaseAll or Reset a key still physically down keeps repeating, and without
            // this check the repeat would register as a new press.
            if (!e.key.repeat) KeyEvent(KeyFromScancode(e.key.keysym.scancode), true);
            break;
        case SDL_KEYUP:
            KeyEvent(KeyFromScancode(e.key.keysym.scancode), false);
            break;
        default:
            break;
    }
}

Key Input::KeyFromScancode(int sc) {
    // The range mappings need Key to list these keys in SDL's order: D is three past A in both.
    // SDL puts 0 after 9 while Key puts Num0 before Num1, so 0 is handled in the switch.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_MINUS:
        case SDL_SCANCODE_KP_MINUS: return Key::Minus;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        default: return Key::Unknown;
    }
}

}  // namespace eng
