/*
 * Supplies the long texts that the windows' control tables put into their labels. Each function
 * builds its text anew through JoinParagraphs or JoinLines, which add the carriage returns, so the
 * strings themselves contain none.
 */
#include "WindowTexts.h"

#include "TextJoin.h"

std::string WelcomeText() {
    // Only a comma ends a paragraph. Neighbouring strings without one are joined by the compiler,
    // so each piece that runs on must keep its trailing space.
    return JoinParagraphs({
        "Welcome!",
        "This utility will adjust the sensitivity of the Ravensmoor RMR 100 that you use with "
        "Orvessa. If you've found that the scanner tends to pick up complete erasers or extremely "
        "small stray marks, you'll want to reduce the sensitivity. If the reader isn't able to "
        "read pencil or timing marks, you'll want to increase the sensitivity.",
        "If you haven't already done so...",
        "1. Install your Ravensmoor scanner drivers. Instructions are in the manual.",
        "2. Plug in the Ravensmoor USB cable.",
        "3. Plug in the Ravensmoor power cable.",
        "4. Click Next.",
        "If you make mistakes, you'll need to restart the program.",
    });
}

// The level's range and its start at three are set by the slider in SelectPort, and this wording
// has to agree with them.
std::string PortInstructionsText() {
    return JoinParagraphs({
        "From the drop-down menu at the bottom of this window, select the scanner's port.",
        "On Macs, look for the selection that begins with \"USBSerial.\"",
        "On PCs, click Device Manager; then click port. Note the COM number next to \"USB "
        "Serial\". Alternatively you can try the highest COM port available in the drop-down menu "
        "at the bottom of this screen. ",
        "Adjust the sensitivity as needed. Zero is the least sensitive, nine the greatest. Each "
        "time you use this program, sensitivity will be displayed as three regardless of the "
        "Ravensmoor actual sensitivity setting.",
        "If you make mistakes, the scanner may become confused. Close this utility, unplug the "
        "scanner's USB and power cables. Then try again.",
    });
}

std::string UpdateExplanationText() {
    // Joined by lines, so that breaks fall where they are wanted. An empty string makes a blank
    // line: "a", "", "b" comes out as a, two carriage returns and b, just like a paragraph break.
    return JoinLines({
        "You are now ready to update the Ravensmoor RMR 100.",
        "",
        "When you update, listen to the scanner.",
        "The motor should come on ",
        "for a second or so.",
        "",
        "Click Update.",
    });
}

std::string CheckExplanationText() {
    return JoinParagraphs({
        "If you heard the scanner motor turn on for a second or so, it is likely updated.",
        "To know for sure, click Check.",
    });
}
