// Tabs made at run time: the first tab's page index equals the starting index, switching between
// two tabs of one group, transparent mode keeping hidden pages active and letting pointers
// through, captions from a record's field, and Clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "tests/toolkit/ui_test_fixture.h"
#include "toolkit/ID_Tab.h"

using namespace hs;
using namespace hs::toolkit;

namespace {

// Builds a tab bar and a page area by hand, gives an ID_Tab two templates and lets it make tabs at
// run time. Each tab comes with a page; Dic holds the pairs and curIndex the current page. Showing
// a tab turns its page on, the toggle group turns the previous tab off, and the tab's Fun runs
// when the page index changes. Cleared objects last until the frame ends, so tests run a mouse
// frame before counting children. Level is a reflected record whose fields supply captions by
// name.
struct Level {
    std::string name;
    int number = 0;
    HS_FIELDS(Level, HS_FIELD(Level, name), HS_FIELD(Level, number))
};

class Tabs : public uitest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        SceneObject* bar = Element(canvas->transform(), "Bar", {0, 250}, {800, 100});
        // Allows a state with no tab selected, which is how the bar stands between the creation of
        // the tabs and the first Show.
        bar->Add<ToggleGroup>()->allowNone = true;
        SceneObject* pages = Element(canvas->transform(), "Pages", {0, -50}, {800, 500});
        // Leftovers from a designer's scene: creation clears them.
        Element(bar->transform(), "Old", {0, 0}, {10, 10});
        Element(pages->transform(), "Old", {0, 0}, {10, 10});
        SceneObject* go = SceneObject::Create("Tabs", canvas->transform());
        // Kept inactive until the groups and templates are assigned, because activation starts the
        // component, and starting it clears the two containers that these fields name.
        go->SetActive(false);
        tabs = go->Add<ID_Tab>();
        tabs->ToggleGroup = hs::Ref(bar->Get<UiRect>());
        tabs->ScrollViewGroup = hs::Ref(pages->Get<UiRect>());
        // A template pairs a name with a function that builds a fresh copy under the given parent,
        // so tabs do not share objects.
        tabs->ToggleTemplate = {"Tab", [](Transform* parent) {
                                    SceneObject* t = Element(parent, "Tab", {0, 0}, {100, 100});
                                    t->Add<Image>();
                                    // Turned off without notifying listeners, so a new tab begins
                                    // unselected and making it does not count as a switch.
                                    t->Add<Toggle>()->SetOnQuietly(false);
                                    SceneObject* label = Element(t->transform(), "Label", {0, 0}, {100, 100});
                                    auto* tab = t->Add<ID_TabToggle>();
                                    tab->Texts = {hs::Ref(label->Add<Text>())};
                                    // Follows the selection: active while the tab is selected and
                                    // inactive once another tab of the group takes over.
                                    tab->OtherActive = hs::Ref(Element(t->transform(), "Lit", {0, 0}, {10, 10}));
                                    return t;
                                }};
        tabs->ScrollViewTemplate = {"Page", [](Transform* parent) {
                                        SceneObject* p = Element(parent, "Page", {0, 0}, {800, 500});
                                        // Gives the page something for the pointer to hit, which
                                        // the hit tests in transparent mode depend on.
                                        p->Add<Image>();
                                        return p;
                                    }};
        go->SetActive(true);
        // The leftovers are gone after this frame, so a test begins with an empty bar and an empty
        // page area.
        MouseFrame(away);
        pagesGo = pages;
        barGo = bar;
    }
    ID_Tab* tabs = nullptr;
    SceneObject *pagesGo = nullptr, *barGo = nullptr;
};

TEST_F(Tabs, FirstTabDoesNotRunItsActionUntilAnotherWasSelected) {
    ASSERT_EQ(barGo->children().size(), 0u) << "creation clears the bar";
    ASSERT_EQ(pagesGo->children().size(), 0u);
    auto [first, firstPage] = tabs->AddTab2("甲");
    auto [second, secondPage] = tabs->AddTab2("乙");
    EXPECT_EQ(firstPage->sceneObject()->name(), "甲_ScrollView");
    EXPECT_EQ(first->sceneObject()->name(), "甲");
    EXPECT_EQ(first->Texts[0]->text(), "甲");
    EXPECT_FALSE(firstPage->sceneObject()->selfActive());
    int firstRuns = 0, secondRuns = 0;
    first->Fun = [&] { ++firstRuns; };
    second->Fun = [&] { ++secondRuns; };

    // The page is switched on even though the action does not run: the page follows the toggle,
    // while Fun waits for a change of index, and 0 to 0 is none.
    first->Show();
    EXPECT_TRUE(firstPage->sceneObject()->selfActive());
    EXPECT_TRUE(first->OtherActive->selfActive());
    EXPECT_EQ(firstRuns, 0) << "its page index 0 is the starting index";

    second->Show();
    EXPECT_TRUE(secondPage->sceneObject()->selfActive());
    EXPECT_FALSE(firstPage->sceneObject()->selfActive()) << "one group: the first tab went off";
    EXPECT_FALSE(first->OtherActive->selfActive());
    EXPECT_EQ(secondRuns, 1);
    EXPECT_EQ(tabs->curIndex, 1);

    // The index goes from 1 back to 0, which is a change, so the action that was skipped on the
    // first Show runs now.
    first->Show();
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(tabs->Dic.size(), 2u);

    tabs->Clear();
    MouseFrame(away);
    EXPECT_EQ(barGo->children().size(), 0u);
    EXPECT_EQ(pagesGo->children().size(), 0u);
}

// A tab's own action may tear the bar down and build it again: the tab whose listeners are
// running lives on until the end of the frame, and the new tabs count their pages from 0.
TEST_F(Tabs, ATabsOwnActionMayClearAndRebuildTheBar) {
    tabs->AddTab("甲");
    ID_TabToggle* second = tabs->AddTab("乙");
    // Refers to the tab without keeping it alive, so it shows whether the tab still exists, both
    // inside its action and after the frame.
    Ref<ID_TabToggle> self(second);
    bool aliveAfterClear = false;
    // Clear and Init both run while the tab is still calling its listeners. The Ref is read after
    // them, at the point where an immediate destruction would already show.
    second->Fun = [&] {
        tabs->Clear();
        tabs->Init({"丙", "丁"});
        aliveAfterClear = static_cast<bool>(self);
    };
    second->Show();
    EXPECT_TRUE(aliveAfterClear) << "the running tab is not freed under its own listeners";
    // Dic drops the old pairs at once, although the old objects themselves remain until the frame
    // ends.
    EXPECT_EQ(tabs->Dic.size(), 2u) << "only the new tabs";
    MouseFrame(away);
    EXPECT_FALSE(self);
    std::vector<std::string> bar, pages;
    for (auto& c : barGo->children()) bar.push_back(c->name());
    for (auto& c : pagesGo->children()) pages.push_back(c->name());
    EXPECT_EQ(bar, (std::vector<std::string>{"丙", "丁"}));
    EXPECT_EQ(pages, (std::vector<std::string>{"丙_ScrollView", "丁_ScrollView"}));

    ID_TabToggle *third = nullptr, *fourth = nullptr;
    // Dic is keyed by the tab pointer, so its order says nothing about the order of creation; the
    // tabs are told apart by name.
    for (auto& [tab, page] : tabs->Dic) (tab->sceneObject()->name() == "丙" ? third : fourth) = tab;
    ASSERT_TRUE(third && fourth);
    int runs = 0;
    third->Fun = [&] { ++runs; };
    third->Show();  // page 0 while the index is still 1: a change
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(tabs->curIndex, 0);
    EXPECT_TRUE(tabs->Dic.at(third)->sceneObject()->selfActive());
    EXPECT_FALSE(tabs->Dic.at(fourth)->sceneObject()->selfActive());
}

TEST_F(Tabs, TransparentModeKeepsHiddenPagesActiveAndLetsPointersThrough) {
    // Set before the tabs are added, so both pages are made for this mode: a hidden page stays
    // active and is hidden through its UiGroup, with alpha 0 and no pointer blocking.
    tabs->透明模式 = true;
    auto [first, firstPage] = tabs->AddTab2("甲");
    auto [second, secondPage] = tabs->AddTab2("乙");
    second->Show();
    auto* g = firstPage->sceneObject()->Get<UiGroup>();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(firstPage->sceneObject()->selfActive());
    EXPECT_FLOAT_EQ(g->alpha, 0);
    EXPECT_FALSE(g->blocksPointer);
    EXPECT_FLOAT_EQ(secondPage->sceneObject()->Get<UiGroup>()->alpha, 1);
    // The second page (drawn last) is on top; the first, hidden, is not hit.
    auto hits = router->HitTest(Vector2{400, 250});
    ASSERT_FALSE(hits.empty());
    // The first hit is the topmost one. The two pages cover the same area, so the second page wins
    // by being drawn later.
    EXPECT_EQ(hits.front().sceneObject.get(), secondPage->sceneObject());
    // The first page lies beneath the second, so the pointer can get to it once the second lets
    // pointers through.
    first->Show();
    hits = router->HitTest(Vector2{400, 250});
    // The whole list is searched, not just the front: a hidden page must be missing from the hits
    // and not merely lie lower.
    for (auto& h : hits)
        EXPECT_NE(h.sceneObject.get(), secondPage->sceneObject()) << "hidden pages let pointers through";
}

TEST_F(Tabs, RecordsAreCaptionedWithTheTextOfTheNamedField) {
    std::vector<Level> levels = {{"森林", 7}, {"沙漠", 12}};
    // The result maps the address of each record to its tab, so levels must not be resized or
    // moved while the map is in use.
    auto byNumber = tabs->Init(levels, "number");
    ASSERT_EQ(byNumber.size(), 2u);
    // The field is a number, and the caption holds its text form.
    EXPECT_EQ(byNumber.at(&levels[0])->Texts[0]->text(), "7");
    EXPECT_EQ(byNumber.at(&levels[1])->Texts[0]->text(), "12");
    auto byName = tabs->Init(levels, "name");
    EXPECT_EQ(byName.at(&levels[1])->Texts[0]->text(), "沙漠");
    // A field name that HS_FIELDS does not list is refused with an exception, so a misspelt name
    // does not end in blank captions.
    EXPECT_THROW(tabs->Init(levels, "missing"), std::invalid_argument);
}

}  // namespace
