#pragma once
// Test fake of Prompter: answers from a script, in order, and keeps every question asked.
// A plain OK message needs no scripted answer; any other question with nothing left in
// the script throws, so a test never passes on a question it did not expect.

#include "platform/prompter.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace rw {

using AskedQuestion = Question;

class ScriptedPrompter : public Prompter {
public:
    ScriptedPrompter() = default;
    explicit ScriptedPrompter(std::deque<Answer> answers) : m_answers(std::move(answers)) {}

    void script(Answer a) { m_answers.push_back(a); }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const auto& q : asked)
            out.push_back(q.text);
        return out;
    }

    std::vector<AskedQuestion> asked;

protected:
    Answer present(const Question& q) override
    {
        asked.push_back(q);
        if (q.buttons == Buttons::Ok && (m_answers.empty() || m_answers.front() != Answer::Ok))
            return Answer::Ok;  // a plain message needs no scripted answer
        if (m_answers.empty())
            throw std::logic_error("unexpected question: " + q.text);
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }

private:
    std::deque<Answer> m_answers;
};

}  // namespace rw
