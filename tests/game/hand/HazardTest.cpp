// The track's hazards and props as the travelling hand meets them: switchers, watching cameras, the
// perfect switch, the finish tape, obstacles waking up, bobbing and self-hiding props.
#include "HandFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "game/hand/CurveSwitcher.h"
#include "game/hand/Lenta.h"
#include "game/hand/Movable.h"
#include "game/hand/ObstacleZone.h"
#include "game/hand/PerfectTrigger.h"
#include "game/hand/Sorter.h"
#include "game/hand/SpyZone.h"
#include "game/hand/Visibility.h"

namespace gametest {
namespace {

// Tests begin with the run under way: 1.5 s covers the one-second ramp and the 16 frames up to the
// cap, so the hand travels 2 units per second at the middle height. The distances and run times
// below rest on that: something 0.4 ahead is reached in about 0.2 s.
class HazardTest : public HandFixture {
protected:
    void SetUp() override {
        HandFixture::SetUp();
        BootWithRig();
        SetUpAndStart();
        Run(1.5f);
    }
    // Measured from where the hand is at the moment of the call. The hand moves on with the next
    // frame, so a stored point gets closer as the test runs.
    Vec3 Ahead(float ahead) const { return hand->position() + Vec3(0.0f, 0.0f, ahead); }

    // A watching camera `ahead` of the hand: its own volume around the aisle and a tall sight.
    game::SpyZone& Spy(float ahead) {
        // The camera has two triggers with different effects: touching the sight fails the run,
        // while leaving the outer volume sends the hand to a shelf.
        GameObject& cam = scene->CreateObject("SpyCamera");
        // Kept inactive while it is put together, so that the zone wakes with its sight and the
        // sight's relay already in place.
        cam.SetActive(false);
        // Taking off the hand's height puts the origin at y = 0. The volume is 3 tall and so
        // reaches up to 1.5, above the top shelf at 1.23.
        cam.transform().SetPosition(Ahead(ahead) - Vec3(0.07f, 0.0f, 0.0f) - Vec3(0.0f, hand->position().y, 0.0f));
        cam.AddComponent<eng::BoxCollider>(Vec3(0.6f, 3.0f, 0.4f)).SetTrigger(true);
        GameObject& sight = cam.CreateChild("sight");
        sight.AddComponent<eng::BoxCollider>(Vec3(0.3f, 2.2f, 0.1f)).SetTrigger(true);
        sight.AddComponent<game::Collider_Assistant>();
        auto& spy = cam.AddComponent<game::SpyZone>();
        cam.SetActive(true);
        return spy;
    }
};

// The ride is switched on first so that the switcher has something to stop. The volume's near face
// is 0.1 ahead, so 0.2 s of travel is ample to enter it.
TEST_F(HazardTest, ASwitcherRetargetsTheHandAndStopsTheRide) {
    player->FollowCurve();
    GameObject& sw = Volume("SwitcherPyramid(Clone)", "Untagged", Ahead(0.3f), Vec3(0.4f));
    auto& s = sw.AddComponent<game::CurveSwitcher>();
    s.targetStandType = game::StandType::pyramid;
    s.SetNextStandHandY(0.8f);
    Run(0.2f);
    // The fixture's three profiles have the same shape, so the choice of curve shows in the
    // pointer and not in the hand's position.
    EXPECT_EQ(player->bCurve, player->bCurves[2]);
    EXPECT_FALSE(player->followCurve);
    EXPECT_EQ(player->followSpeed, 0.0f);
    EXPECT_FALSE(player->moveHand);
    // By now at least 0.55 s have passed since the touch, enough for the hand to settle at the
    // height given to SetNextStandHandY, with x on the profile: 1 + 0.3 * (0.8 - 0.27) = 1.159.
    Run(0.55f);
    EXPECT_NEAR(hand->position().y, 0.8f, 1e-4f);
    EXPECT_NEAR(hand->position().x, ProfileX(0.8f), 1e-4f);
}

// Runs with three lives and with one, since a hit by an obstacle would differ between them: it
// costs a life and fails the run at the last. A sight must give the same result in both.
TEST_F(HazardTest, ASightFailsTheRunAtOnceWhateverTheLivesLeft) {
    for (int lives : {3, 1}) {
        gm->CleanUP();
        gm->InitGame();
        gm->StartGame();
        Run(1.5f);
        gm->life = lives;
        // Counted after the new run has started, so that messages from the set-up or the earlier
        // round do not matter.
        const std::size_t sent = analytics->sent.size();
        game::SpyZone& spy = Spy(0.6f);
        Run(1.0f);
        EXPECT_FALSE(gm->IsReady()) << lives;
        EXPECT_EQ(gm->life, lives) << "no life is taken";
        EXPECT_EQ(skinMaterial->mainTexture(), normal) << "no damage pose";
        EXPECT_TRUE(handRelay->this_collider->isActiveAndEnabled());
        Run(4.0f);  // the sight keeps sweeping over the stopped hand
        ASSERT_EQ(analytics->sent.size(), sent + 1) << "the run is failed once";
        EXPECT_EQ(analytics->sent.back().status, game::Analytics::Status::Fail);
        // The next round starts from the beginning of the track and comes past the same place
        // after its 1.5 s, so a camera left standing there would interfere with it.
        scene->DestroyImmediate(spy.gameObject());
    }
}

// SightHeightIn takes seconds counted from the coming frame: 0 gives the height the next Frame
// will show, k / 60 the one k frames later. The reading must agree with the sweep through its
// dwell times and turns.
TEST_F(HazardTest, TheSightsComingHeightsCanBeReadAheadAcrossAPause) {
    // Far from the hand, so the run goes on; several cameras draw different dwell times and ends.
    std::vector<game::SpyZone*> spies;
    for (int i = 0; i < 4; ++i) spies.push_back(&Spy(30.0f + static_cast<float>(i)));
    Run(1.0f / 60.0f);
    // Reads 600 frames ahead, then checks each frame's reading of the coming frame and the reading
    // ahead against the height the sight shows.
    const auto readAheadHolds = [&](int frames) {
        // One row per camera, filled before a frame runs, so the whole list is a forecast made
        // from a single moment.
        std::vector<std::vector<float>> ahead(spies.size());
        for (std::size_t i = 0; i < spies.size(); ++i)
            for (int k = 0; k < frames; ++k) ahead[i].push_back(spies[i]->SightHeightIn(static_cast<float>(k) / 60.0f));
        for (int k = 0; k < frames; ++k) {
            std::vector<float> now;
            // This second reading is taken just before the frame it describes, so an error here
            // points at the present state and not at the forecast over a long time.
            for (auto* spy : spies) now.push_back(spy->SightHeightIn(0.0f));
            scene->Frame();
            for (std::size_t i = 0; i < spies.size(); ++i) {
                const float shown = spies[i]->target->localPosition().y;
                ASSERT_NEAR(now[i], shown, 1e-4f) << "camera " << i << " frame " << k;
                ASSERT_NEAR(ahead[i][static_cast<std::size_t>(k)], shown, 1e-4f) << "camera " << i << " frame " << k;
            }
        }
    };
    readAheadHolds(300);
    // Behind a full-screen ad the world stands still: so does the sight, and so does its reading.
    scene->SetPaused(true);
    std::vector<float> held;
    for (auto* spy : spies) held.push_back(spy->target->localPosition().y);
    // Frames still run while the scene is paused, here 150 of them or 2.5 s. The shown height is
    // compared exactly, since even a small creep would mean that the sweep had gone on.
    for (int k = 0; k < 150; ++k) {
        scene->Frame();
        for (std::size_t i = 0; i < spies.size(); ++i) {
            ASSERT_EQ(spies[i]->target->localPosition().y, held[i]) << "camera " << i << " paused frame " << k;
            ASSERT_NEAR(spies[i]->SightHeightIn(0.0f), held[i], 1e-4f) << "camera " << i << " paused frame " << k;
        }
    }
    scene->SetPaused(false);
    // A sweep or a reading that counted the 2.5 s of the pause would now be out of step with the
    // other.
    readAheadHolds(600);  // after the ad the sweep goes on from where it stood
}

// Both halves have the hand leave a camera's volume while it is at height 1.0, which is no shelf
// height. Ending on a shelf therefore proves that it was sent there, and staying at 1.0 that it
// was not.
TEST_F(HazardTest, LeavingAWatchingCamerasVolumeSendsTheHandToARandomShelfUnlessLocked) {
    PlaceHand({hand->position().x, 1.0f, hand->position().z});  // between two shelves
    game::SpyZone& spy = Spy(0.3f);
    // Without this the sight could touch the hand and fail the run before the volume is left.
    spy.transform().Find("sight")->gameObject().SetActive(false);  // only its volume here
    // The sphere clears the volume after 0.3 + 0.2 + 0.1 = 0.6 units, or 0.3 s, which leaves over
    // half a second for the move to the shelf.
    Run(0.85f);
    EXPECT_NEAR(hand->position().y, game::Player::handPosY[static_cast<std::size_t>(player->indexHandPosY)], 1e-4f)
        << "sent to a shelf height";

    // Locked (just past a switcher), on the way to a height between two shelves: it stays there.
    player->SetHandCurve(0, 1.0f);
    game::SpyZone& second = Spy(0.3f);
    second.transform().Find("sight")->gameObject().SetActive(false);
    Run(0.5f);
    EXPECT_NEAR(hand->position().y, 1.0f, 1e-4f);
}

TEST_F(HazardTest, ThePerfectSwitchFiresOnce) {
    GameObject& stand = scene->Instantiate(*lm->prefStandsLinear.front(), Ahead(2.0f) + Vec3(0.3f, -0.84f, 0.0f),
                                           eng::Quat(1, 0, 0, 0));
    auto* s = stand.GetComponent<game::Stand>();
    s->GenerateItems(0, 1000);
    std::vector<game::DropItem*> stock = stand.GetComponentsInChildren<game::DropItem>();
    ASSERT_FALSE(stock.empty());
    // A child of the stand, yet placed by world position: its far side is 0.6 ahead, and the half
    // second below carries the hand about one unit, right through it.
    GameObject& volume = Volume("perfect", "Untagged", Ahead(0.4f), Vec3(0.4f), &stand);
    GameObject& lever = volume.CreateChild("switch");
    auto& aura = volume.CreateChild("aura").AddComponent<eng::ParticleSystem>();
    // Off, so that a playing aura can be put down to the switch and not to the system's own start.
    aura.settings().playOnAwake = false;
    auto& perfect = volume.AddComponent<game::PerfectTrigger>();
    perfect.stand = s;
    perfect.trSwitch = &lever.transform();
    perfect.psAura = &aura;
    for (int i = 0; i < 3; ++i) perfect.trAudios.push_back(&volume.CreateChild("speaker").transform());
    perfect.curveScale = eng::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Run(0.5f);
    EXPECT_TRUE(perfect.triggered);
    for (game::DropItem* d : stock) EXPECT_TRUE(d->dropped) << "the whole stock falls at once";
    EXPECT_NEAR(lever.transform().localEulerAngles().x, 45.0f, 1e-3f);
    EXPECT_NEAR(perfect.trAudios[1]->localScale().x, 1.5f, 1e-4f);
    EXPECT_TRUE(aura.isPlaying());

    // Through it again: nothing happens.
    lever.transform().SetLocalEulerAngles(Vec3(0.0f));
    // The lever was just set back to 0, so a second firing would show as 45 degrees again. Moving
    // the rig back 1.5 puts the volume about 0.9 ahead, and one second of travel covers 2 units.
    rig->transform().SetPosition(rig->transform().position() - Vec3(0.0f, 0.0f, 1.5f));
    Run(1.0f);
    EXPECT_NEAR(glm::length(eng::Vec3(glm::eulerAngles(lever.transform().localRotation()))), 0.0f, 1e-5f);
}

// In contrast to the perfect switch the tape keeps no memory of having fired, so a second pass has
// to give the same result.
TEST_F(HazardTest, TheTapeFallsAndStopsTheRideEveryTimeTheHandPasses) {
    auto& confetti = scene->CreateObject("confetti").AddComponent<eng::ParticleSystem>(eng::ParticleSettings::Confetti());
    // Stopped here and again before the second pass, so that isPlaying shows what the tape did
    // each time.
    confetti.Stop(true);
    fx->psConfetti = &confetti;
    GameObject& tape = Volume("lenta", "Untagged", Ahead(0.4f), Vec3(1.0f, 0.5f, 0.05f));
    auto& lenta = tape.AddComponent<game::Lenta>();
    auto& left = tape.CreateChild("left").AddComponent<eng::RigidBody>();
    left.SetKinematic(true);
    auto& right = tape.CreateChild("right").AddComponent<eng::RigidBody>();
    right.SetKinematic(true);
    lenta.rBody1 = &left;
    lenta.rBody2 = &right;
    // Turned on before each pass, because followCurve being false afterwards means something just
    // when it was true before.
    player->FollowCurve();
    Run(0.3f);
    EXPECT_FALSE(left.isKinematic());
    EXPECT_FALSE(right.isKinematic());
    EXPECT_TRUE(confetti.isPlaying());
    EXPECT_FALSE(player->followCurve);
    confetti.Stop(true);
    player->FollowCurve();
    rig->transform().SetPosition(rig->transform().position() - Vec3(0.0f, 0.0f, 1.0f));
    Run(0.6f);
    EXPECT_TRUE(confetti.isPlaying()) << "the confetti plays again";
    EXPECT_FALSE(player->followCurve);
}

// The collider's layer is what tells a sleeping obstacle from a waking one: kTransparentFX asleep,
// layer 8 awake. Activate(false) puts it back.
TEST_F(HazardTest, ObstaclesWakeUpWithinTheHandsReach) {
    auto& layers = scene->System<eng::PhysicsWorld>().layers();
    layers.SetName(8, "Active");
    GameObject& o = scene->CreateObject("Obstacle");
    // Inactive until collTrans is set, since the zone needs to know which object to move between
    // layers when it wakes.
    o.SetActive(false);
    GameObject& coll = o.CreateChild("collider");
    coll.SetLayer(eng::Layers::kTransparentFX);
    auto& zone = o.AddComponent<game::ObstacleZone>();
    zone.collTrans = &coll.transform();
    o.SetActive(true);
    EXPECT_EQ(coll.layer(), eng::Layers::kTransparentFX) << "asleep until its first frame";
    scene->Frame();
    EXPECT_EQ(coll.layer(), 8);
    zone.Activate(false);
    EXPECT_EQ(coll.layer(), eng::Layers::kTransparentFX);
}

// Covers both kinds of tidying: Movable switches off its own object, Visibility sits on a child
// and switches off the parent piece. Both must also give up their entry in the render system's
// watch list.
TEST_F(HazardTest, PropsBobWhileSeenAndTidyAwayOnceOutOfView) {
    eng::tween::KillTweensOf(*camRig);  // no camera pan: the props stay in view until passed
    // A reference, so it follows the moving camera, while inView is a fixed point taken now. The
    // camera comes about 2 units closer per second, so the prop 5 units off is still in front
    // during the bobbing checks.
    const eng::Transform& cam = player->camMain->transform();
    const Vec3 inView = cam.position() + cam.forward() * 5.0f;
    const eng::RenderSystem& rs = scene->System<eng::RenderSystem>();
    const std::size_t watched = rs.watchCount();
    auto mesh = std::make_shared<eng::Mesh>(eng::shapes::Box(Vec3(0.2f)));
    auto mat = eng::Material::Toon(eng::Rgba::White());
    GameObject& prop = scene->CreateObject("balloon");
    prop.SetActive(false);
    prop.transform().SetPosition(inView);
    prop.AddComponent<eng::MeshRenderer>(mesh, mat);
    auto& bob = prop.AddComponent<game::Movable>();
    bob.height = prop.transform().localPosition().y + 0.2f;
    // Acts as the seconds for one way and not as a rate: at 0.5 units per second the 0.2 rise
    // would be over after 0.4 s and the prop already on its way down at the first check.
    bob.speed = 0.5f;
    prop.SetActive(true);
    const float y0 = prop.transform().localPosition().y;
    Run(0.5f);
    EXPECT_NEAR(prop.transform().localPosition().y, y0 + 0.2f, 1e-4f);
    Run(0.5f);
    EXPECT_NEAR(prop.transform().localPosition().y, y0, 1e-4f) << "and back";

    GameObject& piece = scene->CreateObject("piece");
    piece.transform().SetPosition(inView + Vec3(0.0f, -0.3f, 0.0f));
    GameObject& look = piece.CreateChild("look");
    look.AddComponent<eng::MeshRenderer>(mesh, mat);
    look.AddComponent<game::Visibility>();
    Run(0.2f);
    EXPECT_TRUE(prop.activeSelf());
    // The hand passes them: once behind the camera they are gone.
    rig->transform().SetPosition(rig->transform().position() + Vec3(0.0f, 0.0f, 10.0f));
    Run(0.1f);
    EXPECT_FALSE(prop.activeSelf());
    EXPECT_FALSE(piece.activeSelf());
    // A bob left running would go on moving an object that is no longer shown.
    EXPECT_FALSE(eng::tween::IsTweening(prop.transform()));
    EXPECT_EQ(rs.watchCount(), watched) << "what is gone is not watched";
    // A piece shown again is watched again: passed once more, it is gone once more.
    piece.transform().SetPosition(cam.position() + cam.forward() * 5.0f);
    // Shown after it has been put back in view, so that it does not wake behind the camera.
    piece.SetActive(true);
    Run(0.2f);
    EXPECT_TRUE(piece.activeSelf());
    rig->transform().SetPosition(rig->transform().position() + Vec3(0.0f, 0.0f, 10.0f));
    Run(0.1f);
    EXPECT_FALSE(piece.activeSelf());
}

// Being out of view is not enough to hide a piece, it must also have been passed. The test
// separates the two by turning the camera by 90 degrees while the piece is still ahead.
TEST_F(HazardTest, TrackTheCameraTurnsAwayFromAheadOfTheHandStaysUntilPassed) {
    // A pan still running would overwrite the angles set by hand below.
    eng::tween::KillTweensOf(*camRig);
    const eng::Transform& cam = player->camMain->transform();
    const Vec3 ahead = cam.position() + cam.forward() * 8.0f;  // a few metres ahead of the hand
    // Guards the set-up: if the point were not well ahead of the rig, the piece could count as
    // passed and the test would show nothing.
    ASSERT_GT(ahead.z, rig->transform().position().z + 2.0f);
    GameObject& piece = scene->CreateObject("piece");
    piece.transform().SetPosition(ahead);
    GameObject& look = piece.CreateChild("look");
    look.AddComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(eng::shapes::Box(Vec3(0.2f))),
                                         eng::Material::Toon(eng::Rgba::White()));
    look.AddComponent<game::Visibility>();
    Run(0.2f);
    // The camera turns aside while the hand stands (as after a fail): the piece leaves the view ahead.
    camRig->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    Run(0.2f);
    EXPECT_TRUE(piece.activeSelf()) << "the track ahead stays for the run to go on";
    // The camera turns back and the hand passes it: now it is gone.
    camRig->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    Run(0.2f);
    rig->transform().SetPosition(rig->transform().position() + Vec3(0.0f, 0.0f, 20.0f));
    Run(0.1f);
    EXPECT_FALSE(piece.activeSelf());
}

// Needs neither game nor hand, so it uses a bare scene. The layer and order are set while the
// object is inactive, and no frame runs before the checks, so activation alone has to apply them.
TEST(SorterTest, PutsItsRendererOnTheAuthoredSortingLayer) {
    eng::Scene scene;
    GameObject& go = scene.CreateObject("sign");
    go.SetActive(false);
    go.AddComponent<eng::MeshRenderer>();
    auto& s = go.AddComponent<game::Sorter>();
    s.layerName = "Foreground";
    s.order = 3;
    go.SetActive(true);
    auto* r = go.GetComponent<eng::MeshRenderer>();
    EXPECT_EQ(r->sortingLayerName(), "Foreground");
    EXPECT_EQ(r->sortingOrder(), 3);
}

}  // namespace
}  // namespace gametest
