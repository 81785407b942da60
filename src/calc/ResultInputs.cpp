/*
 * Stores the input text a result came from; a change empties the result only when the inputs now
 * read differently, and Clear also forgets them.
 */
#include "calc/ResultInputs.h"

ResultInputs::ResultInputs(std::function<QString()> inputs, std::function<void()> clear)
    : m_inputs(std::move(inputs)), m_clear(std::move(clear))
{}

void ResultInputs::Computed()
{
    m_computedFrom = m_inputs();
}

void ResultInputs::InputsChanged()
{
    if (m_computedFrom && *m_computedFrom != m_inputs())
        Clear();
}

void ResultInputs::Clear()
{
    m_computedFrom.reset();
    m_clear();
}

bool ResultInputs::Current() const
{
    return m_computedFrom && *m_computedFrom == m_inputs();
}
