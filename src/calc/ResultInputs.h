#pragma once
// A result shown beside the inputs it was computed from (or asked of the instrument with). The inputs are
// read as one text; once they no longer read as they did, the result is emptied, and an answer still on
// its way is not shown.

#include <QString>

#include <functional>
#include <optional>

class ResultInputs {
public:
    // inputs: the inputs as they are now, as one text; clear: empties the result.
    ResultInputs(std::function<QString()> inputs, std::function<void()> clear);

    // The result is computed (or asked for) from the inputs as they are now.
    void Computed();
    // After any change of an input: empties the result when the inputs now differ from its own.
    void InputsChanged();
    // Empties the result and forgets its inputs (a calculation that failed).
    void Clear();
    // True while the inputs are those the result is computed from.
    bool Current() const;

private:
    std::function<QString()> m_inputs;
    std::function<void()> m_clear;
    std::optional<QString> m_computedFrom;
};
