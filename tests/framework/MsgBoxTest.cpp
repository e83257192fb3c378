#include <QCoreApplication>
#include <QMessageBox>

#include <framework/MsgBox.h>

#include "FrameworkFixture.h"
#include "support/MessageBoxes.h"

namespace {

using MsgBoxTest = FrameworkTest;

// Whatever a box is given (a text may carry what came in on the serial line)
// is shown as it stands: markup is neither rendered nor fetched.
TEST_F(MsgBoxTest, ShowsMarkupAsPlainText) {
    testsupport::MessageBoxes boxes;
    framework::MsgBox("Level 3 <b>set</b><img src=\"file:///etc/passwd\">\rdone");
    ASSERT_EQ(boxes.Displayed().size(), 1u);
    EXPECT_TRUE(boxes.Displayed()[0].plain);
    EXPECT_EQ(boxes.Displayed()[0].text,
              "Level 3 <b>set</b><img src=\"file:///etc/passwd\">\ndone");
}

// The tests' answerer takes a box at the box's own showing and answers it with
// the next posted events: no clock runs here, so a poller would see nothing.
TEST_F(MsgBoxTest, TheAnswererTakesABoxAsItShowsAndAnswersItWithoutATimer) {
    testsupport::MessageBoxes boxes;
    QMessageBox box;
    box.setText(QStringLiteral("shown after the answerer"));
    box.show();
    ASSERT_EQ(boxes.Displayed().size(), 1u);
    EXPECT_EQ(boxes.Displayed()[0].text, "shown after the answerer");
    EXPECT_TRUE(box.isVisible()) << "answered inside its own showing";
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QMessageBox::Accepted);
}

} // namespace
