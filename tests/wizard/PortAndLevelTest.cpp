/*
 * Tests the port window: listing serial ports, choosing one, setting the level and moving on to
 * the update window. The port list is replaced before the window opens. Input then goes to the Qt
 * popup and slider, while results are mostly read from the framework's controls, so the checks
 * cover the link between the two. The labels matter most, because they carry the choices after the
 * window is hidden.
 */
#include <QComboBox>
#include <QSlider>

#include <framework/PopupMenu.h>
#include <framework/PushButton.h>
#include <framework/Slider.h>
#include <framework/StaticText.h>

#include <string>
#include <vector>

#include "UtilityFixture.h"
#include "support/NamedCase.h"

using framework::Instance;
using framework::PopupMenu;
using framework::PushButton;
using framework::StaticText;
using testsupport::WaitFor;

namespace {

// Opens the port window with a chosen list of ports and gives short ways to work its widgets and
// read its controls.
class PortWindowTest : public UtilityTest {
protected:
    // The port list is taken when the port window opens, so it is set first.
    bool OpenWithPorts(std::vector<framework::SerialPortInfo> ports) {
        framework::testing::UseSerialPorts(std::move(ports));
        return driver::GoToPortWindow();
    }

    // Reads through the framework's window object, which also works while the window is hidden;
    // the last test relies on that.
    static std::string LabelText(const char* name) {
        return Instance<SelectPort>()->Get<StaticText>(name)->Text();
    }
    static bool NextEnabled() {
        return Instance<SelectPort>()->Get<PushButton>("Next2")->Enabled();
    }

    // Searches the shown window only, so it gives nullptr once the window is hidden, as well as
    // for a wrong name or type.
    template <class W> static W* Widget(const char* name) {
        QWidget* top = testsupport::ShownWindow("SelectPort");
        return top ? top->findChild<W*>(name) : nullptr;
    }

    // As the user picks a row from the popup.
    static void Choose(int row) {
        auto* popup = Widget<QComboBox>("ComPorts");
        // A fatal assertion returns from this helper only; the test itself goes on, and its later
        // checks run too.
        ASSERT_NE(popup, nullptr);
        // QComboBox signals a change only when the index differs from the current one, so choosing
        // the current row again would have no effect.
        popup->setCurrentIndex(row);
    }
    static void PressOnSlider(Qt::Key key) {
        auto* slider = Widget<QSlider>("Slider1");
        ASSERT_NE(slider, nullptr);
        QTest::keyClick(slider, key);
    }
};

} // namespace

TEST_F(PortWindowTest, WithNoPortsThePopupIsEmptyAndNextStaysDisabled) {
    ASSERT_TRUE(OpenWithPorts({}));

    EXPECT_EQ(Instance<SelectPort>()->Get<PopupMenu>("ComPorts")->ListCount(), 0);
    auto* popup = Widget<QComboBox>("ComPorts");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->count(), 0);
    EXPECT_EQ(LabelText("CurrentPort"), "None");
    EXPECT_EQ(LabelText("SliderValue"), "3");
    // The level starts at 3, and the slider and its label must agree on it from the start.
    EXPECT_EQ(Instance<SelectPort>()->Get<framework::Slider>("Slider1")->Value(), 3);
    EXPECT_FALSE(NextEnabled());
}

// Filling the popup chooses nothing: the port stays "None" until the user picks.
TEST_F(PortWindowTest, PopupListsThePortsNamesInTheSystemsOrder) {
    ASSERT_TRUE(OpenWithPorts(ThreePorts()));

    auto popup = Instance<SelectPort>()->Get<PopupMenu>("ComPorts");
    ASSERT_EQ(popup->ListCount(), 3);
    EXPECT_EQ(popup->List(0), "ttyS0");
    EXPECT_EQ(popup->List(1), "ttyUSB0");
    EXPECT_EQ(popup->List(2), "ttyUSB1");
    EXPECT_EQ(LabelText("CurrentPort"), "None");
    EXPECT_EQ(LabelText("SliderValue"), "3");
    EXPECT_FALSE(NextEnabled());
}

namespace {

// The ports to offer, the rows to choose one after another, and the label text expected after the
// last choice.
struct ChoiceCase : testsupport::NamedCase {
    std::vector<framework::SerialPortInfo> ports;
    std::vector<int> rows;
    const char* currentPort;
};

// The label is the row counted from 0, two spaces and the name in parentheses. Rows {2, 0} of the
// three ports pass through "2  (ttyUSB1)" and end as "0  (ttyS0)"; an empty name leaves "1  ()".
const ChoiceCase kChoiceCases[] = {
    {"ThirdRow", ThreePorts(), {2}, "2  (ttyUSB1)"},
    {"AnotherRowReplacesTheText", ThreePorts(), {2, 0}, "0  (ttyS0)"},
    {"PortWithAnEmptyName", {{"ttyS0", "/dev/ttyS0"}, {"", "/dev/ttyS1"}}, {1}, "1  ()"},
    // Filling the popup must leave its one row unchosen, or choosing it would
    // change nothing and leave the user stuck.
    {"OnlyPort", {{"ttyUSB0", "/dev/ttyUSB0"}}, {0}, "0  (ttyUSB0)"},
};

class ChoosePortTest : public PortWindowTest, public ::testing::WithParamInterface<ChoiceCase> {};

} // namespace

TEST_P(ChoosePortTest, CurrentPortNamesTheChosenRowAndNextIsEnabled) {
    ASSERT_TRUE(OpenWithPorts(GetParam().ports));

    for (int row : GetParam().rows) {
        Choose(row);
    }

    EXPECT_EQ(LabelText("CurrentPort"), GetParam().currentPort);
    EXPECT_TRUE(NextEnabled());
    // Choosing a port must leave the level at its starting value.
    EXPECT_EQ(LabelText("SliderValue"), "3");
    EXPECT_FALSE(Instance<SelectPort>()->Get<PushButton>("DeviceMgr")->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Choices, ChoosePortTest, ::testing::ValuesIn(kChoiceCases),
                         testsupport::CaseName());

// The level digit follows the slider to both ends, and moving it touches
// neither the port nor Next, before or after a port is chosen.
TEST_F(PortWindowTest, SliderWritesOnlyTheLevelDigit) {
    ASSERT_TRUE(OpenWithPorts(ThreePorts()));

    // End moves a QSlider to its maximum and Home to its minimum; Right adds one step. So the
    // label reads 9, then 0, then 1, which shows both the range and the step size.
    PressOnSlider(Qt::Key_End);
    EXPECT_EQ(LabelText("SliderValue"), "9");
    EXPECT_EQ(LabelText("CurrentPort"), "None");
    EXPECT_FALSE(NextEnabled());

    Choose(2);
    PressOnSlider(Qt::Key_Home);
    EXPECT_EQ(LabelText("SliderValue"), "0");
    PressOnSlider(Qt::Key_Right);
    EXPECT_EQ(LabelText("SliderValue"), "1");
    EXPECT_EQ(LabelText("CurrentPort"), "2  (ttyUSB1)");
    EXPECT_TRUE(NextEnabled());
}

// The window is hidden, not closed: the worker reads its labels afterwards.
TEST_F(PortWindowTest, NextShowsTheUpdateWindowAndKeepsThisOneHiddenWithItsChoices) {
    ASSERT_TRUE(OpenWithPorts(ThreePorts()));
    // Taken before the click, to prove later that the same window object lives on and wasn't
    // replaced by a new one with equal labels.
    auto before = framework::detail::LiveWindow(typeid(SelectPort));
    Choose(1);
    PressOnSlider(Qt::Key_End);

    ASSERT_TRUE(testsupport::Click("SelectPort", "Next2"));

    EXPECT_TRUE(WaitFor([] { return testsupport::IsShown("Execute"); }));
    EXPECT_EQ(testsupport::ShownWindow("SelectPort"), nullptr);
    auto after = framework::detail::LiveWindow(typeid(SelectPort));
    EXPECT_EQ(after, before);
    ASSERT_NE(after, nullptr);
    // Checked before the window is next referred to, so that a reference which showed it again
    // would be caught by the second check.
    EXPECT_FALSE(after->IsVisible());
    EXPECT_EQ(Instance<SelectPort>().Lock(), before) << "a later reference finds the same window";
    EXPECT_FALSE(after->IsVisible()) << "and does not show it again";
    EXPECT_EQ(LabelText("CurrentPort"), "1  (ttyUSB0)");
    EXPECT_EQ(LabelText("SliderValue"), "9");
    EXPECT_FALSE(framework::QuitRequested());
}
