#pragma once
// The names the game's controllers and components look up in the authored scene, and the commands
// of the command buttons: one place for the builders in content/ (which make the objects), the
// game (which finds them) and the tests. Includes nothing.
//
// A built scene that lacks one of the names its controllers rely on stops the game at start-up with
// the object and the name (game/contract/SceneCheck.h); renaming one here renames it everywhere.
namespace game::names {

// Tags by which the hand, the items and the track's volumes recognise each other.
namespace tag {
inline constexpr const char* kPlayer = "Player";      // the hand target (its trigger sphere)
inline constexpr const char* kItem = "Item";          // a shop item's touch volume
inline constexpr const char* kObstacle = "Obstacle";  // an obstacle's collider: costs a life
inline constexpr const char* kZone = "Zone";          // a stand's zone: the stand the hand is on
inline constexpr const char* kRespawn = "Respawn";    // end of a section: build the next one
inline constexpr const char* kRoom = "Room";          // place the next room section
inline constexpr const char* kFinish = "Finish";      // the finish line; also the floor items land on
inline constexpr const char* kMainCamera = "MainCamera";
}  // namespace tag

// Physics layers of the track.
namespace layer {
inline constexpr const char* kDefault = "Default";
inline constexpr const char* kActive = "Active";                // within the hand's reach
inline constexpr const char* kTransparentFX = "TransparentFX";  // out of the hand's reach
}  // namespace layer

// Children of a stand template (Stand).
namespace stand {
inline constexpr const char* kItems = "items";        // every direct child an item container
inline constexpr const char* kPointEnd = "pointEnd";  // where the next piece of track begins
inline constexpr const char* kContent = "content";
inline constexpr const char* kCurve = "curve";            // curved stands: the shelf's Bezier path
inline constexpr const char* kTriggerEnd = "TriggerEnd";  // holds the "Respawn" volume
}  // namespace stand

// Children of an item container's price tag.
namespace priceTag {
inline constexpr const char* kText = "text";      // a text mesh: the price
inline constexpr const char* kSprite = "sprite";  // a sprite renderer: the plate
}  // namespace priceTag

// Children of the finish template (GameManager::GenerateFinish), and the figure placed on it.
namespace finish {
inline constexpr const char* kTape = "lenta";           // the finish tape, shown 0.5 s after placing
inline constexpr const char* kSkinPos = "skinPos";      // the figure's place beside the banner
inline constexpr const char* kSkinPos2 = "skinPos2";    // the figure's place when it unlocks next
inline constexpr const char* kBanner = "banner2";       // the banner the figure holds
inline constexpr const char* kBannerText = "txtLevel";  // under the banner: a text mesh
inline constexpr const char* kIKTarget = "IKTarget";    // where the figure's left hand holds the banner
inline constexpr const char* kPodium = "podium";        // what the figure stands on, shown with it
inline constexpr const char* kFigure = "NewSkin";       // the copy of the next skin's template
}  // namespace finish

// The hand rig (Player) and the skin templates it wears.
namespace rig {
inline constexpr const char* kSkin = "Skin";              // the rig's child holding the worn skin copy
inline constexpr const char* kMainCamera = "MainCamera";  // under the camera rig
inline constexpr const char* kPostCamera = "CameraPostProc";
inline constexpr const char* kHandTarget = "Player";  // the hand target's object (the tape and the
                                                      // watching cameras recognise it by name)
// The child of a skin template holding the model (every bone and part, in the hand rig's frame);
// the template's root carries the animation controller and the arm IK.
inline constexpr const char* kSkinModel = "Model";
}  // namespace rig

// The hand's animation controller: states, triggers and the float of the finish variants.
namespace anim {
inline constexpr const char* kIdle = "Idle";
inline constexpr const char* kFinishState = "Finish";
inline constexpr const char* kWalk = "walk";
inline constexpr const char* kFail = "fail";
inline constexpr const char* kFinish = "finish";
inline constexpr const char* kBlend = "Blend";
}  // namespace anim

// The interface.
namespace ui {
inline constexpr const char* kTutorHand = "hand";  // the swipe tutorial's hand (child of cgTutor)
inline constexpr const char* kQuestRewardClip = "QuestRewardAnim";
inline constexpr const char* kQuestRewardIdleClip = "QuestRewardAnim2";
// The child of the skins and collections pop-ups whose children are the cells.
inline constexpr const char* kCells = "items";
// The children of a quest pop-up slot.
inline constexpr const char* kSlotIcon = "icon";
inline constexpr const char* kSlotCount = "count";
inline constexpr const char* kSlotCheck = "check";
// The touch arrows inside cgArrows.
inline constexpr const char* kArrowUp = "btnUp";
inline constexpr const char* kArrowDown = "btnDown";
}  // namespace ui

// The fixed commands of the command buttons (UI_Controller::BtnClick).
namespace command {
inline constexpr const char* kStart = "start";
inline constexpr const char* kReplay = "replay";
inline constexpr const char* kNext = "next";
inline constexpr const char* kSkins = "skins";
inline constexpr const char* kCollect = "collect";
inline constexpr const char* kVibro = "vibro";
inline constexpr const char* kAudio = "audio";
inline constexpr const char* kSettings = "settings";
inline constexpr const char* kSocials = "socials";
inline constexpr const char* kCloseZonePopUp = "closeZonePP";
inline constexpr const char* kCloseReward = "closeReward";
inline constexpr const char* kSecondChance = "secondChance";
inline constexpr const char* kSkip = "skip";
}  // namespace command

// What scripts and the bot find on the services' own panels (AdOverlay, LeaderboardScreen).
namespace overlay {
inline constexpr const char* kAd = "ad";                  // a full-screen ad is shown
inline constexpr const char* kAdClose = "adClose";        // its close button
inline constexpr const char* kAdDone = "adDone";          // its close button, once the ad ran its course
inline constexpr const char* kBoard = "board";            // the menu's trophy
inline constexpr const char* kBoardClose = "boardClose";  // the board screen's close button
}  // namespace overlay

}  // namespace game::names
