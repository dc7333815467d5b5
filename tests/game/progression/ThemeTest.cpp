// Colour themes: the order of play (0, 1, ..., last, then a random other theme, never the same twice
// in a row), a lost level keeping its theme, the index stored for a theme, and Update_Colors
// changing exactly the named properties of the shared materials.
#include "ProgressionFixture.h"

#include "engine/render/RenderSystem.h"

namespace gametest {
namespace {

using eng::Material;

// Plays levels to a win or a loss and checks which colour theme follows, reading it in two places:
// the index in the preference store and the colour on the wall material. The two can differ for a
// while, because a theme chosen earlier shows only once a set-up or Update_Colors paints the
// shared materials. Each test boots the game first, since the controller, materials and theme list
// come from there. Property snapshots taken before and after a repaint show exactly what it
// touched.
class ThemeTest : public ProgressionFixture {
protected:
    int Stored() const { return store.GetInt("Colors.currentIndex"); }
    // Which theme the wall material shows (the themes' red channel is 0.1 * (index + 1)).
    int Shown() const { return static_cast<int>(std::lround(cc->matWall->GetColor("_Color").r * 10.0f)) - 1; }
    // The second set-up belongs to the win: until it runs, the materials still show the theme of
    // the level just finished.
    void WinAndGoOn() {
        gm->StartGame();
        gm->FinishGame();
        SetUpAgain();
    }

    // Holds its own copies of the three property lists, so repainting the material later leaves
    // the earlier snapshot as it was.
    struct Snapshot {
        std::vector<Material::ColorValue> colors;
        std::vector<Material::FloatValue> floats;
        std::vector<Material::TextureValue> textures;
    };
    // The braces fill the members by position, so this order must follow the order in which
    // Snapshot declares them.
    static Snapshot Take(const Material& m) { return {m.colors(), m.floats(), m.textures()}; }
    // The names of the properties whose value differs between two snapshots.
    static std::vector<std::string> Changed(const Snapshot& a, const Snapshot& b) {
        // Names come out as colours, then floats, then textures, each group in the material's own
        // order. Callers compare against an ordered list, so reordering these loops would break
        // their expectations.
        std::vector<std::string> out;
        // A function that returns a value cannot use ASSERT, so a size mismatch is recorded and
        // the loops below stop at the shorter list instead of reading past it.
        EXPECT_EQ(a.colors.size(), b.colors.size());
        EXPECT_EQ(a.floats.size(), b.floats.size());
        EXPECT_EQ(a.textures.size(), b.textures.size());
        for (std::size_t i = 0; i < a.colors.size() && i < b.colors.size(); ++i)
            if (!(a.colors[i].value == b.colors[i].value)) out.push_back(a.colors[i].name);
        for (std::size_t i = 0; i < a.floats.size() && i < b.floats.size(); ++i)
            if (a.floats[i].value != b.floats[i].value) out.push_back(a.floats[i].name);
        for (std::size_t i = 0; i < a.textures.size() && i < b.textures.size(); ++i) {
            // One texture slot can add up to three entries. The ground yields "_MainTex" and
            // "_MainTex tiling" but no offset entry, because its offset stays the same.
            if (a.textures[i].texture != b.textures[i].texture) out.push_back(a.textures[i].name);
            if (a.textures[i].scale != b.textures[i].scale) out.push_back(a.textures[i].name + " tiling");
            if (a.textures[i].offset != b.textures[i].offset) out.push_back(a.textures[i].name + " offset");
        }
        return out;
    }
};

TEST_F(ThemeTest, WonLevelsStepThroughTheThemesThenPickAnotherAtRandom) {
    BootGame();
    scene->Frame();
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(Shown(), 0);
    WinAndGoOn();
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(Shown(), 1);
    WinAndGoOn();
    EXPECT_EQ(Shown(), 2);
    // seen counts each theme shown after a win; fromLast counts only the jumps that start at theme
    // 2, where the choice is random.
    std::map<int, int> seen, fromLast;
    int last = 2;
    for (int i = 0; i < 300; ++i) {
        gm->StartGame();
        gm->FinishGame();
        EXPECT_EQ(Shown(), last) << "a new theme shows only from the next set-up";
        SetUpAgain();
        ASSERT_NE(Shown(), last) << "never the same theme twice in a row (win " << i << ")";
        // Below the last theme a win steps on by one; only the last theme jumps at random.
        if (last < 2) {
            EXPECT_EQ(Shown(), last + 1) << "win " << i;
        }
        // Must run before last is overwritten below, as it needs the theme that was left as well
        // as the one reached.
        if (last == 2) ++fromLast[Shown()];
        last = Shown();
        ++seen[last];
    }
    EXPECT_EQ(seen.size(), 3u);
    // From theme 2 the way back takes three wins through 0 or two through 1, so 300 wins give
    // about 120 jumps. The share then has a standard deviation of about 0.046, which the tolerance
    // of 0.12 has to cover. The cast keeps the division from truncating to zero.
    EXPECT_NEAR(fromLast[0] / static_cast<double>(fromLast[0] + fromLast[1]), 0.5, 0.12)
        << "from the last theme, either other one is equally likely";
}

// Won, the next theme's textures are painted while the result shows, before the set-up that applies
// them; headless (nothing draws) they wait for their first use.
class ThemePaintAheadTest : public ThemeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ThemePaintAheadTest, TheNextThemesTexturesArePaintedWhileTheResultShows) {
    // Overrides nothing but the name: its presence as a backend is what makes the game count as
    // drawing.
    struct Drawing final : eng::RenderBackend {
        const char* name() const override { return "drawing"; }
    };
    const bool window = GetParam();
    BootGame();
    if (window) scene->System<eng::RenderSystem>().SetBackend(std::make_unique<Drawing>());
    scene->Frame();
    gm->StartGame();
    gm->FinishGame();
    // The first launch shows theme 0, and a win below the last theme steps on by one, so theme 1
    // is the one to come.
    const game::ColorData& next = *themes[1];
    // The two runs bracket the moment of painting: not yet at 2.9 seconds after the finish, done
    // by 3.1.
    Run(2.9f);
    EXPECT_FALSE(next.colorGround.mainTexture->painted()) << "not while the finish plays";
    Run(0.2f);
    EXPECT_EQ(next.colorGround.mainTexture->painted(), window);
    EXPECT_EQ(next.colorCurveStand.mainTexture->painted(), window);
    EXPECT_FALSE(next.colorWall.mainTexture->painted()) << "the wall shows no texture";
    EXPECT_FALSE(themes[2]->colorGround.mainTexture->painted()) << "only the theme to come";
    EXPECT_EQ(Shown(), 0) << "shown from the next set-up on";
}

INSTANTIATE_TEST_SUITE_P(WindowOrHeadless, ThemePaintAheadTest, ::testing::Bool());

TEST_F(ThemeTest, LostLevelKeepsItsTheme) {
    BootGame();
    scene->Frame();
    // Moving to theme 1 first makes both mistakes visible: a loss that fell back to the first
    // theme would give 0, and one that stepped on would give 2.
    WinAndGoOn();
    for (int i = 0; i < 3; ++i) {
        gm->StartGame();
        gm->FailGame();
        Run(3.1f);
        SetUpAgain();
        EXPECT_EQ(Stored(), 1);
        EXPECT_EQ(Shown(), 1);
    }
}

TEST_F(ThemeTest, ThemesAreStoredByTheirIndex) {
    BootGame();
    cc->Set_ActiveData(themes[2]);
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(cc->Get_ActiveData(), themes[2]);
    // Themes are looked up by identity, not by content. This one has the values of theme 2 but is
    // another object, so index 0 is stored in place of the 2 written above.
    cc->Set_ActiveData(MakeTheme(2));
    EXPECT_EQ(Stored(), 0) << "an equal theme that is not in the list";
    cc->Set_ActiveData(1);
    cc->Set_RandomIndex();
    EXPECT_NE(Stored(), 1);
    store.SetInt("Colors.currentIndex", 7);  // not a theme: every theme is a candidate
    std::map<int, int> seen;
    for (int i = 0; i < 900; ++i) {
        // Reset on every pass, because Set_RandomIndex stores a valid index, and the next draw
        // would then leave that theme out.
        store.SetInt("Colors.currentIndex", 7);
        cc->Set_RandomIndex();
        ++seen[Stored()];
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ThemeTest, FirstLaunchWritesIndexZeroAndALaterLaunchKeepsTheStoredOne) {
    BootGame();
    // Asks for the key itself, so a zero that was really written is not confused with what a read
    // of an absent key returns.
    EXPECT_TRUE(store.HasKey("Colors.currentIndex"));
    EXPECT_EQ(Stored(), 0);
    store.SetInt("Colors.currentIndex", 2);
    // A second controller plays the later launch: creating it must leave the stored 2 alone.
    scene->CreateObject("Again").AddComponent<game::Color_Controller>();
    EXPECT_EQ(Stored(), 2);
}

TEST_F(ThemeTest, UpdateColorsChangesOnlyTheNamedProperties) {
    BootGame();
    cc->Set_ActiveData(1);
    std::vector<Snapshot> before;
    // Taken after the theme is chosen and before it is painted, so the differences belong to
    // Update_Colors alone. The snapshots follow the order of mats, which lets before[i] pair with
    // mats[i] below.
    for (const auto& m : mats) before.push_back(Take(*m));
    cc->Update_Colors();
    const game::ColorData& t = *themes[1];
    const std::vector<std::string> colours{"_Color", "_HColor", "_SColor"};
    for (std::size_t i = 0; i < mats.size(); ++i) {
        std::vector<std::string> expected = colours;
        if (mats[i] == cc->matGround) expected = {"_Color", "_HColor", "_SColor", "_MainTex", "_MainTex tiling"};
        if (mats[i] == cc->matStandCurve) expected = {"_Color", "_HColor", "_SColor", "_MainTex"};
        if (mats[i] == cc->matStandLines) expected = {"_Color"};
        EXPECT_EQ(Changed(before[i], Take(*mats[i])), expected) << mats[i]->name();
    }
    // Each material takes its own setting.
    const std::pair<const eng::MaterialPtr*, const game::ColorSettingsToony*> pairs[] = {
        {&cc->matCeiling, &t.colorCeiling}, {&cc->matDesk, &t.colorDesk},   {&cc->matDesk3, &t.colorDesk3},
        {&cc->matDoor1, &t.colorDoor1},     {&cc->matDoor2, &t.colorDoor2}, {&cc->matLight, &t.colorLight},
        {&cc->matMetal1, &t.colorMetal1},   {&cc->matWall, &t.colorWall},   {&cc->matGround, &t.colorGround},
        {&cc->matStandCurve, &t.colorCurveStand}};
    // The stand lines are missing from this table because they take a single plain colour, checked
    // separately below.
    for (const auto& [m, c] : pairs) {
        EXPECT_EQ((*m)->GetColor("_Color"), c->colorMain) << (*m)->name();
        EXPECT_EQ((*m)->GetColor("_HColor"), c->colorHighlight) << (*m)->name();
        EXPECT_EQ((*m)->GetColor("_SColor"), c->colorShadow) << (*m)->name();
    }
    EXPECT_EQ(cc->matGround->mainTexture(), t.colorGround.mainTexture);
    EXPECT_EQ(cc->matGround->mainTextureScale(), t.groundTextureTiling);
    EXPECT_EQ(cc->matStandCurve->mainTexture(), t.colorCurveStand.mainTexture);
    EXPECT_EQ(cc->matStandCurve->mainTextureScale(), eng::Vec2(1.0f, 1.0f)) << "the curved stand keeps its tiling";
    EXPECT_EQ(cc->matStandLines->GetColor("_Color"), t.colorStandLine);
    EXPECT_EQ(cc->matWall->mainTexture(), nullptr) << "the other settings' textures are not applied";
}

}  // namespace
}  // namespace gametest
