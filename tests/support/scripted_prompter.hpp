#pragma once
// A Prompter for tests: answers from a script keyed by the message title and
// records every message asked, so a test can check the exact words.
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/prompter.hpp"

namespace sap::test {

class ScriptedPrompter : public Prompter {
public:
    // The next message titled `title` gets `answer`; answers for one title are
    // used in order.
    void will_answer(const std::string& title, Answer answer) { script_[title].push_back(answer); }
    // Messages without a scripted answer get their first button's answer
    // (Ok, Yes, Retry or Abort) unless strict, where they fail the test.
    bool strict = false;

    Answer ask(const Message& m) override {
        asked.push_back(m);
        auto it = script_.find(m.title);
        if (it != script_.end() && !it->second.empty()) {
            Answer a = it->second.front();
            it->second.pop_front();
            return a;
        }
        if (strict) throw std::logic_error("unexpected message: " + m.title + ": " + m.text);
        switch (m.buttons) {
        case Buttons::Ok:
        case Buttons::OkCancel: return Answer::Ok;
        case Buttons::YesNo:
        case Buttons::YesNoCancel: return Answer::Yes;
        case Buttons::RetryCancel: return Answer::Retry;
        case Buttons::AbortRetryIgnore: return Answer::Abort;
        }
        return Answer::Ok;
    }

    // The messages asked with this title, in order.
    std::vector<Message> titled(const std::string& title) const {
        std::vector<Message> out;
        for (const auto& m : asked)
            if (m.title == title) out.push_back(m);
        return out;
    }

    std::vector<Message> asked;

private:
    std::map<std::string, std::deque<Answer>> script_;
};

} // namespace sap::test
