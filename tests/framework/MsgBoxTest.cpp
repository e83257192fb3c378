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

} // namespace
