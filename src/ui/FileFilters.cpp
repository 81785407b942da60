/*
 * Turns a Windows filter string, in which descriptions and pattern lists alternate between bars,
 * into Qt name filters of the form "Description (patterns)". Each description loses any pattern
 * list already written in its parentheses. Each pattern list is rewritten with spaces as
 * separators and "*" in place of "*.*".
 */
#include "ui/FileFilters.h"

namespace {

QString QtPatterns(const QString& windowsPatterns)
{
    QStringList patterns;
    for (const QString& part : windowsPatterns.split(u';', Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        // Qt matches any file with "*", whereas "*.*" would skip names without a dot.
        patterns << (pattern == u"*.*" ? QStringLiteral("*") : pattern);
    }
    return patterns.join(u' ');
}

// "Record files (*.vrx)" -> "Record files"; "Data (new)" stays, its parentheses hold no pattern.
QString DescriptionWithoutPatterns(const QString& description)
{
    if (!description.endsWith(u')'))
        return description;
    const qsizetype open = description.lastIndexOf(u'(');
    if (open < 0)
        return description;
    // Takes the text between the last "(" and the final ")", which is then tested for wildcard
    // characters.
    const QString inside = description.mid(open + 1, description.size() - open - 2);
    if (!inside.contains(u'*') && !inside.contains(u'?'))
        return description;
    return description.left(open).trimmed();
}

} // namespace

QStringList QtNameFilters(const QString& windowsFilter)
{
    const QStringList parts = windowsFilter.split(u'|');
    QStringList filters;
    // Example: "Record files (*.vrx)|*.vrx;*.bak|All files (*.*)|*.*" gives "Record files (*.vrx
    // *.bak)" and "All files (*)"; a final description without patterns is ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QtPatterns(parts[i + 1]);
        if (patterns.isEmpty())
            continue;
        QString description = DescriptionWithoutPatterns(parts[i].trimmed());
        // A pair with an empty description shows its patterns alone.
        filters << (description.isEmpty() ? patterns : description + QStringLiteral(" (") + patterns + u')');
    }
    return filters;
}
