#pragma once
// Questions and messages asked in the middle of an operation. The core asks
// through this interface and never shows a window: the program answers with
// message boxes, the tests with scripted answers.
#include <string>

namespace sap {

enum class Icon { None, Information, Question, Warning, Error };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message {
    std::string title; // Windows-1252, like all text in the core
    std::string text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    int help_topic = 0; // > 0 adds a Help button opening that topic
    bool beep = false;  // sound the bell before showing it
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer ask(const Message& m) = 0;

    // Shorthands for the common kinds.
    void inform(const std::string& title, const std::string& text, Icon icon = Icon::Information) {
        ask({title, text, icon, Buttons::Ok});
    }
    bool yes(const std::string& title, const std::string& text, Icon icon = Icon::Question) {
        return ask({title, text, icon, Buttons::YesNo}) == Answer::Yes;
    }
};

} // namespace sap
