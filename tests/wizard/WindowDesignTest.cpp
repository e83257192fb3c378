/*
 * Compares four windows with a table of their design, control by control. WindowCases builds the
 * table, and each of the three parameterised tests runs once per window in it, 12 tests in all. A
 * control with a rectangle is looked at from two sides: ExpectControl reads the framework object,
 * then finds the Qt widget of the same name and lets ExpectShown compare what it shows with every
 * setting. The other two tests cover the window frame and whether label texts fit. A change to a
 * designed position, size or setting needs the same change in the table.
 */
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>

#include <framework/PopupMenu.h>
#include <framework/PushButton.h>
#include <framework/RectControl.h>
#include <framework/Serial.h>
#include <framework/Slider.h>
#include <framework/StaticText.h>
#include <framework/qt/WindowWidgets.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "UtilityFixture.h"
#include "support/NamedCase.h"

using framework::Control;
using framework::RectControl;
using framework::Settings;
using framework::operator+;
using framework::Setting;

namespace {

enum class Kind { Label, Button, Popup, Slider, SerialLine };

// One control as designed.
struct ControlRow {
    // Serves as the framework's name for the control and as the object name of its Qt widget;
    // ExpectControl looks up both with it.
    const char* name;
    Kind kind;
    // Left, top, width and height within the content area. {20, 14, 382, 329} in a window 422 wide
    // leaves the same margin on both sides: 20 + 382 + 20 = 422.
    RectControl::Rect rect;
    // The text or caption shown once the window is up; none where another test
    // checks a long text or the text that the control's Open writes.
    std::optional<std::string> text;
    // Holds what is particular to this control; ExpectControl adds the expectations that controls
    // share, such as an empty HelpTag.
    Settings settings;
    bool enabled = true;
    bool visible = true;
};

// Named after its window class.
struct WindowCase : testsupport::NamedCase {
    const char* title;
    // Width and height are those of the content area alone; the menu bar's height comes on top.
    int width;
    int height;
    // Kept in creation order, which the first test compares with ControlNames().
    std::vector<ControlRow> controls;
};

// Colours are 0xRRGGBB, so 0x0000FF is pure blue.
constexpr int kBlack = 0x000000;

// An align of 0, 1 or 2 means left, centred or right, as the index into kHorizontal in
// ExpectShown. A size of 0 asks for the platform's own font size.
Settings Text(int align, int size, int color, bool multiLine) {
    return {
        {"TextAlign", align}, {"TextSize", size}, {"TextColor", color}, {"MultiLine", multiLine}};
}

// Fits push buttons only, since ExpectShown fails a Default setting on any other widget.
Settings Plain(int size = 0) { return {{"TextSize", size}, {"Default", false}}; }

// One control a line, as the design reads.
// clang-format off
std::vector<WindowCase> WindowCases() {
    using K = Kind;
    return {
        {"Dovrelle", "Dovrelle - Hello!", 422, 394, {
            {"StaticText1", K::Label, {20, 14, 382, 329}, {}, Text(0, 0, kBlack, true)},
            {"next2", K::Button, {322, 355, 80, 20}, "Next", Plain()},
            {"Close2", K::Button, {20, 355, 80, 20}, "Close", Plain()},
            {"StaticText2", K::Label, {166, 14, 236, 20}, {}, Text(2, 0, 0x0000FF, false)},
        }},
        {"SelectPort", "Select Port", 439, 493, {
            {"StaticText1", K::Label, {20, 55, 399, 261}, {}, Text(0, 12, kBlack, true)},
            {"ComPorts", K::Popup, {129, 453, 180, 20}, {}, {{"TextSize", 12}}},
            {"CurrentPort", K::Label, {136, 16, 180, 31}, "None", Text(0, 12, kBlack, false)},
            {"StaticText3", K::Label, {31, 14, 100, 35}, "Current Port:",
             Text(2, 12, 0xC80000, false)},
            {"Next2", K::Button, {339, 453, 80, 20}, "Next", Plain(), false},
            {"PushButton1", K::Button, {20, 453, 80, 20}, "Close", Plain()},
            {"Slider1", K::Slider, {20, 360, 399, 16}, {},
             {{"Minimum", 0}, {"Maximum", 9}, {"Value", 3}, {"LineStep", 1}, {"PageStep", 20},
              {"LiveScroll", false}}},
            {"StaticText4", K::Label, {20, 328, 100, 20}, "Less Sensitive",
             Text(0, 0, kBlack, false)},
            {"StaticText5", K::Label, {319, 328, 100, 20}, "More Sensitive",
             Text(2, 0, kBlack, false)},
            {"SliderValue", K::Label, {169, 328, 100, 20}, {}, Text(1, 0, kBlack, false)},
            {"DeviceMgr", K::Button, {129, 401, 180, 20}, "Device Manager", Plain(), false},
        }},
        {"Execute", "Execute", 300, 204, {
            {"Response", K::Label, {227, 112, 32, 24}, "", Text(0, 0, kBlack, true)},
            {"SingleResponse", K::Label, {37, 112, 31, 25}, "", Text(0, 0, kBlack, true)},
            {"StaticText1", K::Label, {20, 14, 260, 138}, {}, Text(1, 0, kBlack, true)},
            {"Serial1", K::SerialLine, {}, {}, {}},
            {"PushButton1", K::Button, {20, 164, 80, 20}, "Close", Plain()},
            {"Update", K::Button, {200, 164, 80, 20}, "Update", Plain()},
            {"ToDo", K::Label, {100, 164, 100, 20}, "ToDo", Text(0, 0, kBlack, false), true,
             false},
        }},
        {"CheckUpdate", "Check Update", 300, 138, {
            {"PushButton1", K::Button, {20, 98, 80, 20}, "Close", Plain()},
            {"StaticText1", K::Label, {20, 14, 260, 79}, {}, Text(0, 0, kBlack, true)},
            {"Check", K::Button, {200, 98, 80, 20}, "Check", Plain()},
        }},
    };
}
// clang-format on

bool IsKind(const std::shared_ptr<Control>& control, Kind kind) {
    // A null control casts to null, so it fails for every kind instead of crashing here.
    switch (kind) {
    case Kind::Label:
        return std::dynamic_pointer_cast<framework::StaticText>(control) != nullptr;
    case Kind::Button:
        return std::dynamic_pointer_cast<framework::PushButton>(control) != nullptr;
    case Kind::Popup:
        return std::dynamic_pointer_cast<framework::PopupMenu>(control) != nullptr;
    case Kind::Slider:
        return std::dynamic_pointer_cast<framework::Slider>(control) != nullptr;
    case Kind::SerialLine:
        return std::dynamic_pointer_cast<framework::Serial>(control) != nullptr;
    }
    return false;
}

const std::map<std::string, int (QAbstractSlider::*)() const> kSliderNumbers = {
    {"Minimum", &QAbstractSlider::minimum},
    {"Maximum", &QAbstractSlider::maximum},
    {"Value", &QAbstractSlider::value},
    {"LineStep", &QAbstractSlider::singleStep},
    {"PageStep", &QAbstractSlider::pageStep}};

// What a setting shows on the control's widget. The rest of a design's
// settings leave nothing to see here: the locked edges matter only when a
// window is resized, and these windows never are; none has a data source, a tab
// panel, a parent control, a cancel button or rows of its own.
void ExpectShown(QWidget& widget, const Setting& setting) {
    const std::string& name = setting.name;
    SCOPED_TRACE(name);
    const QFont font = widget.font();
    // The font Qt would give this widget by default, asked for at run time because it differs
    // between platforms.
    const QFont platform = QApplication::font(&widget);
    auto* label = qobject_cast<QLabel*>(&widget);
    auto* slider = qobject_cast<QSlider*>(&widget);
    if (name == "Visible") {
        // isHidden reports on the widget itself; isVisible would also be false when merely a
        // parent is hidden.
        EXPECT_EQ(!widget.isHidden(), AsBool(setting));
    } else if (name == "HelpTag") {
        EXPECT_EQ(widget.toolTip().toStdString(), AsText(setting));
    } else if (name == "TextFont") {
        EXPECT_EQ(font.family(), AsText(setting) == "System"
                                     ? platform.family()
                                     : QString::fromStdString(AsText(setting)));
    } else if (name == "TextSize") {
        // A QFont is sized either in pixels or in points and reports -1 for the other. A designed
        // 12 must therefore be 12 pixels, while for 0 both measures have to agree with the
        // platform font, whichever of them it uses.
        if (AsInt(setting) > 0) {
            EXPECT_EQ(font.pixelSize(), AsInt(setting));
        } else {
            EXPECT_EQ(font.pointSizeF(), platform.pointSizeF());
            EXPECT_EQ(font.pixelSize(), platform.pixelSize());
        }
    } else if (name == "Bold") {
        EXPECT_EQ(font.bold(), AsBool(setting));
    } else if (name == "Italic") {
        EXPECT_EQ(font.italic(), AsBool(setting));
    } else if (name == "Underline") {
        EXPECT_EQ(font.underline(), AsBool(setting));
    } else if (name == "Default") {
        auto* button = qobject_cast<QPushButton*>(&widget);
        // ASSERT returns from this function at once, so a null button is never dereferenced in the
        // next check.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isDefault(), AsBool(setting));
    } else if (label && name == "TextAlign") {
        // The designed value is used as an index and must be 0, 1 or 2. The mask drops the
        // vertical part of the alignment, which the design doesn't fix.
        const Qt::Alignment kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, kHorizontal[AsInt(setting)]);
    } else if (label && name == "TextColor") {
        // rgb() carries the alpha in its top byte: opaque black is 0xFF000000 and equals kBlack
        // only once masked.
        EXPECT_EQ(label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFFu,
                  static_cast<QRgb>(AsInt(setting)));
    } else if (label && name == "MultiLine") {
        EXPECT_EQ(label->wordWrap(), AsBool(setting));
    } else if (slider && kSliderNumbers.count(name) > 0) {
        EXPECT_EQ((slider->*kSliderNumbers.at(name))(), AsInt(setting));
    } else if (slider && name == "LiveScroll") {
        EXPECT_EQ(slider->hasTracking(), AsBool(setting));
    } else {
        // A setting that no branch knows fails the test, so a new one in the table can't go
        // unchecked. The same happens to a known name on the wrong widget, such as TextAlign on a
        // button.
        ADD_FAILURE() << "no way to see " << name << " on " << widget.metaObject()->className();
    }
}

void ExpectControl(framework::Window& window, const ControlRow& row) {
    SCOPED_TRACE(row.name);
    auto control = window.Get<Control>(row.name).Lock();
    // On a wrong kind ASSERT leaves only this function, before the pointer is dereferenced below;
    // the test then goes on with the next row.
    ASSERT_TRUE(IsKind(control, row.kind));
    // A serial line is checked for name and kind alone, so this must come before the cast to
    // RectControl and the search for a widget.
    if (row.kind == Kind::SerialLine) {
        return;
    }
    auto& rect = dynamic_cast<RectControl&>(*control);
    EXPECT_EQ(rect.Bounds(), row.rect);
    EXPECT_EQ(rect.Enabled(), row.enabled);
    EXPECT_EQ(rect.Visible(), row.visible);
    auto* widget = window.Widgets().Content()->findChild<QWidget*>(row.name);
    ASSERT_NE(widget, nullptr);
    Settings common{{"Visible", row.visible}, {"HelpTag", std::string()}};
    // The font expectations don't apply to a slider, so its row gets only the first two shared
    // settings.
    if (row.kind != Kind::Slider) {
        common = common + Settings{{"TextFont", std::string("System")},
                                   {"Bold", false},
                                   {"Italic", false},
                                   {"Underline", false}};
    }
    for (const auto& setting : row.settings + common) {
        ExpectShown(*widget, setting);
    }
    // Only Button and Label rows may carry a text: whatever isn't a button is cast to StaticText,
    // and a failed reference cast throws std::bad_cast.
    if (row.text) {
        if (row.kind == Kind::Button) {
            EXPECT_EQ(dynamic_cast<framework::PushButton&>(rect).Caption(), *row.text);
        } else {
            EXPECT_EQ(dynamic_cast<framework::StaticText&>(rect).Text(), *row.text);
        }
    }
}

class WindowDesignTest : public UtilityTest, public ::testing::WithParamInterface<WindowCase> {};

} // namespace

TEST_P(WindowDesignTest, ControlsAreCreatedInOrderAsDesigned) {
    const WindowCase& c = GetParam();
    auto window = framework::WindowInstance(c.name).Lock();

    std::vector<std::string> names;
    for (const auto& row : c.controls) {
        names.emplace_back(row.name);
    }
    // Comparing whole lists catches an extra or swapped control, which the row by row checks below
    // would miss.
    EXPECT_EQ(window->ControlNames(), names);
    for (const auto& row : c.controls) {
        ExpectControl(*window, row);
    }
}

// Shown as soon as it is created, titled, with a content area of exactly the
// designed size under the menu bar, which the user can't resize or maximise.
TEST_P(WindowDesignTest, WindowIsShownFixedAtItsDesignedSize) {
    const WindowCase& c = GetParam();
    auto window = framework::WindowInstance(c.name).Lock();
    ASSERT_TRUE(window->IsVisible());
    QWidget* top = testsupport::ShownWindow(c.name);
    ASSERT_NE(top, nullptr);

    EXPECT_EQ(window->Title(), c.title);
    EXPECT_EQ(top->windowTitle().toStdString(), c.title);
    QWidget* content = window->Widgets().Content();
    EXPECT_EQ(content->size(), QSize(c.width, c.height));
    auto* menuBar = top->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    EXPECT_EQ(content->y(), menuBar->height());
    // Without this, a menu bar of no height would let the check above pass with the content at 0.
    EXPECT_GT(menuBar->height(), 0);
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(top->minimumSize(), top->maximumSize());
    EXPECT_EQ(top->size(), QSize(c.width, c.height + menuBar->height()));
    Qt::WindowFlags flags = top->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

// A label whose text runs past its rectangle is cut off on screen: the user
// loses the end of the instructions. Measured with the label's own font.
TEST_P(WindowDesignTest, EveryLabelsTextFitsItsRectangle) {
    const WindowCase& c = GetParam();
    auto window = framework::WindowInstance(c.name).Lock();
    QWidget* top = testsupport::ShownWindow(c.name);
    ASSERT_NE(top, nullptr);
    for (const auto& row : c.controls) {
        auto* label = top->findChild<QLabel*>(row.name);
        if (row.kind != Kind::Label || !label || label->isHidden() || label->text().isEmpty()) {
            continue;
        }
        SCOPED_TRACE(row.name);
        // A wrapping label can grow only downwards, so its height at the designed width decides:
        // StaticText1 of Dovrelle may need at most 329 at a width of 382. A single line has to fit
        // both ways.
        if (label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(row.rect.width), row.rect.height);
        } else {
            EXPECT_LE(label->sizeHint().width(), row.rect.width);
            EXPECT_LE(label->sizeHint().height(), row.rect.height);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowDesignTest, ::testing::ValuesIn(WindowCases()),
                         testsupport::CaseName());
