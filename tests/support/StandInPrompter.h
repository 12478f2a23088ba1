#pragma once

#include <QString>

#include <memory>

namespace vimble::test {

/// Stands in for the desktop's system prompter on the test session's bus: gnome-keyring asks it,
/// as it asks the real one, whenever something wants the keyring unlocked. It counts the password
/// prompts it is asked to show and answers them as a person would: dismissing, typing the
/// keyring's password, or leaving the prompt open until told. It answers on a thread of its own,
/// so a prompt never waits for the thread under test.
class StandInPrompter {
public:
    enum class Answer {
        /// The person closes the prompt.
        dismiss,
        /// The person types the keyring's password.
        unlock,
        /// The prompt stays open until `answer` is called.
        hold,
    };

    explicit StandInPrompter(Answer answer = Answer::dismiss);
    ~StandInPrompter();

    StandInPrompter(const StandInPrompter&) = delete;
    StandInPrompter& operator=(const StandInPrompter&) = delete;

    /// Whether it took the prompter's name on the bus, so that no real prompter starts.
    bool isActive() const;
    /// Whether a test with this prompter can go: it took the name, and the keyring is open.
    bool isReady() const;
    /// How the next prompts are answered.
    void setAnswer(Answer answer);
    /// The password prompts asked for so far.
    int prompts() const;
    /// Whether a prompt is open and waits for `answer`.
    bool isWaiting() const;
    /// Answers the prompt that waits.
    void answer(Answer answer);

private:
    class Service;
    std::unique_ptr<Service> service_;
};

} // namespace vimble::test
