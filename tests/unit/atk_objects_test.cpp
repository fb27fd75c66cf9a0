// The ATK objects a screen reader is answered from, asked directly through ATK as the bridge
// asks them: children, names and roles, extents in screen and window coordinates, hit testing,
// the action and focus requests, the focus signals, and the answers to questions about nodes
// that are not there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AtkObjects.h"

namespace {

using backend::AccessibleRole;

class AtkObjectsTest : public testing::Test {
 protected:
  AtkObjectsTest()
      : objects_({[this](int node) { actions_.push_back(node); }, [this](int node) { focuses_.push_back(node); }}) {
    objects_.SetClientArea(100, 200, 405, 308);
    objects_.SetBoard(Board(-1));
  }

  // Two buttons and the link, as the board's first, second and last tiles are placed.
  static atk::Board Board(int focused, std::size_t count = 3) {
    atk::Board board{"Tallyo_47",
                     {{AccessibleRole::PushButton, "0", 5, 5, 29, 29},
                      {AccessibleRole::PushButton, "1", 35, 5, 29, 29},
                      {AccessibleRole::Link, "Homepage", 275, 245, 119, 29}},
                     focused,
                     ""};
    board.nodes.resize(count);
    return board;
  }

  AtkObject* frame() const { return atk_object_ref_accessible_child(objects_.Root(), 0); }
  AtkObject* child(int index) const {
    AtkObject* f = frame();
    AtkObject* c = atk_object_ref_accessible_child(f, index);
    g_object_unref(f);
    return c;  // referenced, or null
  }
  static std::string NameOf(AtkObject* object) {
    const gchar* name = object ? atk_object_get_name(object) : nullptr;
    return name ? name : "(none)";
  }
  static bool Has(AtkObject* object, AtkStateType state) {
    AtkStateSet* states = atk_object_ref_state_set(object);
    const bool has = atk_state_set_contains_state(states, state);
    g_object_unref(states);
    return has;
  }

  std::vector<int> actions_, focuses_;
  atk::Objects objects_;
};

TEST_F(AtkObjectsTest, TheApplicationHoldsTheFrameAndTheFrameTheNodesInOrder) {
  EXPECT_EQ(atk_object_get_role(objects_.Root()), ATK_ROLE_APPLICATION);
  EXPECT_EQ(atk_object_get_n_accessible_children(objects_.Root()), 1);
  AtkObject* f = frame();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(atk_object_get_role(f), ATK_ROLE_FRAME);
  EXPECT_EQ(NameOf(f), "Tallyo_47");
  EXPECT_TRUE(ATK_IS_WINDOW(f));
  ASSERT_EQ(atk_object_get_n_accessible_children(f), 3);
  const std::vector<std::pair<std::string, AtkRole>> expected{
      {"0", ATK_ROLE_PUSH_BUTTON}, {"1", ATK_ROLE_PUSH_BUTTON}, {"Homepage", ATK_ROLE_LINK}};
  for (int i = 0; i < 3; ++i) {
    AtkObject* c = child(i);
    EXPECT_EQ(NameOf(c), expected[static_cast<std::size_t>(i)].first);
    EXPECT_EQ(atk_object_get_role(c), expected[static_cast<std::size_t>(i)].second);
    EXPECT_EQ(atk_object_get_index_in_parent(c), i);
    EXPECT_EQ(atk_object_get_parent(c), f);
    g_object_unref(c);
  }
  for (int outside : {3, -1, 1000000}) EXPECT_EQ(child(outside), nullptr) << outside;
  EXPECT_EQ(atk_object_ref_accessible_child(objects_.Root(), 1), nullptr);
  g_object_unref(f);
}

TEST_F(AtkObjectsTest, ExtentsAreTheClientPixelsOnTheScreenOrInTheWindow) {
  struct Case {
    int node;  // -1: the frame
    AtkCoordType type;
    int x, y, width, height;
  };
  for (const Case& c : {Case{-1, ATK_XY_SCREEN, 100, 200, 405, 308}, Case{-1, ATK_XY_WINDOW, 0, 0, 405, 308},
                        Case{1, ATK_XY_SCREEN, 135, 205, 29, 29}, Case{1, ATK_XY_WINDOW, 35, 5, 29, 29},
                        Case{2, ATK_XY_SCREEN, 375, 445, 119, 29}}) {
    AtkObject* object = c.node < 0 ? frame() : child(c.node);
    gint x = -1, y = -1, width = -1, height = -1;
    atk_component_get_extents(ATK_COMPONENT(object), &x, &y, &width, &height, c.type);
    EXPECT_EQ(std::vector<int>({x, y, width, height}), std::vector<int>({c.x, c.y, c.width, c.height}))
        << "node " << c.node << ", coordinates " << c.type;
    g_object_unref(object);
  }
  // The window moved: the same node, elsewhere on the screen.
  objects_.SetClientArea(10, 20, 405, 308);
  AtkObject* c = child(1);
  gint x = 0, y = 0, width = 0, height = 0;
  atk_component_get_extents(ATK_COMPONENT(c), &x, &y, &width, &height, ATK_XY_SCREEN);
  EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({45, 25}));
  g_object_unref(c);
}

TEST_F(AtkObjectsTest, HitTestingFindsTheNodeUnderAPointAndNothingElsewhere) {
  struct Case {
    int x, y;
    AtkCoordType type;
    const char* found;
  };
  AtkObject* f = frame();
  for (const Case& c : {Case{149, 219, ATK_XY_SCREEN, "1"}, Case{49, 19, ATK_XY_WINDOW, "1"},
                        Case{105, 205, ATK_XY_SCREEN, "0"}, Case{104, 205, ATK_XY_SCREEN, "(none)"},  // the margin
                        Case{134, 210, ATK_XY_SCREEN, "(none)"},                                    // between tiles
                        Case{99, 205, ATK_XY_SCREEN, "(none)"},                                      // off the window
                        Case{-5000, -5000, ATK_XY_SCREEN, "(none)"}, Case{600, 460, ATK_XY_SCREEN, "(none)"},
                        Case{400, 460, ATK_XY_SCREEN, "Homepage"}}) {
    AtkObject* found = atk_component_ref_accessible_at_point(ATK_COMPONENT(f), c.x, c.y, c.type);
    EXPECT_EQ(NameOf(found), c.found) << c.x << "," << c.y;
    if (found) g_object_unref(found);
  }
  g_object_unref(f);
}

TEST_F(AtkObjectsTest, TheOneActionAndTheFocusAreRequestedOfTheWindow) {
  AtkObject* c = child(2);
  EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(c)), 1);
  EXPECT_STREQ(atk_action_get_name(ATK_ACTION(c), 0), "click");
  EXPECT_EQ(atk_action_get_name(ATK_ACTION(c), 1), nullptr);
  EXPECT_TRUE(atk_action_do_action(ATK_ACTION(c), 0));
  EXPECT_FALSE(atk_action_do_action(ATK_ACTION(c), 1));
  EXPECT_FALSE(atk_action_do_action(ATK_ACTION(c), -1));
  EXPECT_TRUE(atk_component_grab_focus(ATK_COMPONENT(c)));
  EXPECT_EQ(actions_, std::vector<int>{2});
  EXPECT_EQ(focuses_, std::vector<int>{2});
  g_object_unref(c);
}

TEST_F(AtkObjectsTest, TheFocusMovingRaisesItsStateChangesOnTheNodesItLeavesAndReaches) {
  std::vector<std::string> heard;
  std::vector<AtkObject*> nodes;
  for (int i = 0; i < 3; ++i) {
    nodes.push_back(child(i));
    g_signal_connect(nodes.back(), "state-change", G_CALLBACK(+[](AtkObject* node, gchar* state, gboolean on,
                                                                  std::vector<std::string>* out) {
                       out->push_back(NameOf(node) + " " + state + (on ? " on" : " off"));
                     }),
                     &heard);
  }
  objects_.SetBoard(Board(0));
  objects_.PassFocus(1);  // a tree the bridge's thread never saw on its own
  objects_.SetBoard(Board(2));
  objects_.SetBoard(Board(2));  // no change, no signal
  EXPECT_EQ(heard, (std::vector<std::string>{"0 focused on", "0 focused off", "1 focused on", "1 focused off",
                                             "Homepage focused on"}));
  EXPECT_FALSE(Has(nodes[0], ATK_STATE_FOCUSED));
  EXPECT_TRUE(Has(nodes[2], ATK_STATE_FOCUSED));
  EXPECT_TRUE(Has(nodes[2], ATK_STATE_FOCUSABLE));
  for (AtkObject* node : nodes) g_object_unref(node);
}

// What the window tells a reader is the frame's description; each change raises ATK's
// property change of it, which the bridge forwards as the reader's notice; the same again none.
TEST_F(AtkObjectsTest, TheWindowsDescriptionIsTheFramesAndItsChangeIsRaised) {
  AtkObject* f = frame();
  std::vector<std::string> heard;
  g_signal_connect(
      f, "property-change::accessible-description",
      G_CALLBACK(+[](AtkObject* frame, AtkPropertyValues*, std::vector<std::string>* out) {
        out->push_back(atk_object_get_description(frame) ? atk_object_get_description(frame) : "");
      }),
      &heard);
  atk::Board told = Board(-1);
  told.description = "Find 56";
  objects_.SetBoard(told);
  objects_.SetBoard(told);
  told.description = "Right: 56";
  objects_.SetBoard(told);
  objects_.SetBoard(Board(-1));
  EXPECT_EQ(heard, (std::vector<std::string>{"Find 56", "Right: 56", ""}));
  EXPECT_STREQ(atk_object_get_name(f), "Tallyo_47");  // the frame keeps its name
  g_object_unref(f);
}

TEST_F(AtkObjectsTest, ANodeNoLongerThereIsDefunctAndDoesNothing) {
  AtkObject* link = child(2);
  objects_.SetBoard(Board(-1, 2));
  AtkObject* f = frame();
  EXPECT_EQ(atk_object_get_n_accessible_children(f), 2);
  EXPECT_EQ(child(2), nullptr);
  EXPECT_TRUE(Has(link, ATK_STATE_DEFUNCT));
  EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(link)), 0);
  EXPECT_FALSE(atk_action_do_action(ATK_ACTION(link), 0));
  EXPECT_FALSE(atk_component_grab_focus(ATK_COMPONENT(link)));
  EXPECT_TRUE(actions_.empty());
  EXPECT_TRUE(focuses_.empty());
  g_object_unref(f);
  g_object_unref(link);
}

// The window's activation and the focus as a reader running before the bridge joins hears them:
// what the bridge did not pass on (it listens only once it knows a reader) is told again once it
// does, once; what it passed on is not told twice; a reader coming later is not told again.
class AtkAnnouncementTest : public AtkObjectsTest {
 protected:
  // Counts what the frame and node 1 tell from now on (a join after the first makes them anew).
  void Count() {
    AtkObject* f = frame();
    g_signal_connect(f, "activate", G_CALLBACK(+[](AtkObject*, int* count) { ++*count; }), &activations_);
    g_object_unref(f);
    AtkObject* c = child(1);
    g_signal_connect(c, "state-change", G_CALLBACK(+[](AtkObject*, gchar* state, gboolean on, int* count) {
                       if (on && std::string(state) == "focused") ++*count;
                     }),
                     &focuses1_);
    g_object_unref(c);
  }
  // What the bridge's thread would run next: the idle sources ready now.
  static void RunIdle() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }
  int activations_ = 0, focuses1_ = 0;
};

TEST_F(AtkAnnouncementTest, WhatWasToldBeforeTheBridgeForwardedIsToldAgainOnceWhenItDoes) {
  struct Case {
    const char* what;
    bool readerAtJoin, activeFirst, focusFirst;
    int activations, focuses;  // heard in all
  };
  for (const Case& c : {Case{"activated, then forwarded", true, true, false, 2, 0},
                        Case{"activated and focused, then forwarded", true, true, true, 2, 2},
                        Case{"forwarded, then activated and focused", true, false, false, 1, 1},
                        Case{"no reader at the join", false, true, true, 1, 1}}) {
    SCOPED_TRACE(c.what);
    activations_ = focuses1_ = 0;
    objects_.SetActive(false);
    objects_.SetBoard(Board(-1));
    objects_.Joined();
    Count();
    if (c.readerAtJoin) objects_.ReaderWasListening();
    if (c.activeFirst) objects_.SetActive(true);
    if (c.focusFirst) objects_.SetBoard(Board(1));
    objects_.WindowEventsForwarded(true);
    RunIdle();
    if (!c.activeFirst) {
      objects_.SetActive(true);
      objects_.SetBoard(Board(1));
    }
    // The bridge stops and starts listening (a reader left, another came): nothing more is told.
    objects_.WindowEventsForwarded(false);
    objects_.WindowEventsForwarded(true);
    RunIdle();
    EXPECT_EQ(activations_, c.activations);
    EXPECT_EQ(focuses1_, c.focuses);
  }
}

TEST_F(AtkAnnouncementTest, AWindowNoLongerActiveIsNotToldAgain) {
  objects_.Joined();
  Count();
  objects_.ReaderWasListening();
  objects_.SetActive(true);
  objects_.WindowEventsForwarded(true);
  objects_.SetActive(false);  // before the idle source runs
  RunIdle();
  EXPECT_EQ(activations_, 1);
}

TEST_F(AtkAnnouncementTest, AJoinAfterTheFirstShowsTheSameTreeInNewObjectsAndTellsItAgain) {
  objects_.SetBoard(Board(1));
  objects_.Joined();
  objects_.SetActive(true);
  AtkObject* before = frame();
  objects_.Joined();  // the bus restarted
  AtkObject* after = frame();
  EXPECT_NE(after, before);
  EXPECT_EQ(NameOf(after), "Tallyo_47");
  ASSERT_EQ(atk_object_get_n_accessible_children(after), 3);
  AtkObject* c = child(2);
  EXPECT_EQ(NameOf(c), "Homepage");
  EXPECT_EQ(atk_object_get_parent(c), after);
  g_object_unref(c);
  c = child(1);
  EXPECT_TRUE(Has(c, ATK_STATE_FOCUSED));
  int told = 0;
  g_signal_connect(after, "activate", G_CALLBACK(+[](AtkObject*, int* count) { ++*count; }), &told);
  objects_.ReaderWasListening();
  objects_.WindowEventsForwarded(true);
  RunIdle();
  EXPECT_EQ(told, 1);
  g_object_unref(c);
  g_object_unref(after);
  g_object_unref(before);
}

}  // namespace
