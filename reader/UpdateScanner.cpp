#include "UpdateScanner.h"

#include <utility>

#include <framework/Instance.h>
#include <framework/MsgBox.h>
#include <framework/System.h>
#include <framework/Text.h>

#include "CheckOutcome.h"
#include "CommandFrame.h"
#include "ReadBack.h"
#include "SharedControls.h"

using framework::MsgBox;
using framework::StaticText;
using framework::Task;
using framework::WindowInstance;

framework::Task UpdateScanner::Event_Run() {
    auto execute = WindowInstance(shared::kExecute);
    const Link link{execute->Get<framework::Serial>(shared::kSerial1),
                    execute->Get<StaticText>(shared::kSingleResponse),
                    execute->Get<StaticText>(shared::kResponse),
                    execute->Get<StaticText>(shared::kToDo)};
    const protocol::ThresholdTable table = protocol::BuildThresholdTable();

    auto selectPort = WindowInstance(shared::kSelectPort);
    // The text starts with the port's number: from "2  (ttyUSB0)" Val reads the leading 2.
    double reference = framework::Val(selectPort->Get<StaticText>(shared::kCurrentPort)->Text());
    link.serial->SetSerialPort(framework::System().SerialPort(framework::Int32(reference)));

    if (!link.serial->Open()) {
        MsgBox("Serial Port could not be opened.");
        co_return;
    }
    link.serial->Flush();

    if (link.toDo->Text() == shared::kActionCheck) {
        co_await CheckSequence(link, table);
    } else if (link.toDo->Text() == shared::kActionUpdate) {
        co_await UpdateSequence(link);
    } else {
        MsgBox("No specified action from ToDo.text");
    }
    link.serial->Close();
}

Task UpdateScanner::SendAndWait(Link link, std::string frame) {
    link.serial->Write(frame);
    co_await link.serial->XmitWait();
    co_await framework::YieldUntil([link] { return link.singleResponse->Text() != ""; });
    link.response->AppendText(link.singleResponse->Text());
}

std::string UpdateScanner::ChosenLevel() {
    return WindowInstance(shared::kSelectPort)->Get<StaticText>(shared::kSliderValue)->Text();
}

Task UpdateScanner::UpdateSequence(Link link) {
    link.singleResponse->SetText("");
    co_await SendAndWait(link, protocol::SetThreshFrame(ChosenLevel()));

    // Without this, the reply to SETTHRESH would still be there and would end the wait for the
    // CHECKSUM reply at once.
    link.singleResponse->SetText("");
    co_await SendAndWait(link, protocol::ChecksumFrame());

    // No reply is awaited for RESET: once it has gone out the wizard moves on.
    link.serial->Write(protocol::ResetFrame());
    // Event_Run closes the port as soon as this sequence returns, so the frame has to be out
    // first.
    co_await link.serial->XmitWait();

    WindowInstance(shared::kExecute)->Hide();
    WindowInstance(shared::kCheckUpdate)->Show();
}

Task UpdateScanner::CheckSequence(Link link, protocol::ThresholdTable table) {
    link.singleResponse->SetText("");
    co_await SendAndWait(link, protocol::GetConfigFrame());

    // The read-back gives way between the passes of its search.
    protocol::ReadBackSearch search(link.singleResponse->Text(), std::move(table));
    // Step also returns true when the last level fails to match; Found is then empty and the
    // message reports failure.
    while (!search.Step()) {
        co_await framework::Yield();
    }
    MsgBox(protocol::DecideReadBack(search.Found(), ChosenLevel()).message);
    framework::Quit(0);
}
