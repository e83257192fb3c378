#pragma once

// The windows and controls through which the windows and the worker pass the
// user's choices, the action and the reader's replies. Both sides name them
// from here.
namespace shared {

inline constexpr const char* kSelectPort = "SelectPort";
inline constexpr const char* kExecute = "Execute";
inline constexpr const char* kCheckUpdate = "CheckUpdate";

// On SelectPort: the port reference ("2  (ttyUSB0)") and the level digit.
inline constexpr const char* kCurrentPort = "CurrentPort";
inline constexpr const char* kSliderValue = "SliderValue";

// On Execute: the serial control, the reply mailbox, the reply log, the action.
inline constexpr const char* kSerial1 = "Serial1";
inline constexpr const char* kSingleResponse = "SingleResponse";
inline constexpr const char* kResponse = "Response";
inline constexpr const char* kToDo = "ToDo";

inline constexpr const char* kActionUpdate = "Update";
inline constexpr const char* kActionCheck = "Check";

} // namespace shared
