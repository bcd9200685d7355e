#include "spacingtext.h"

#include <QLocale>

#include <cmath>

QString FormatSpacing(double value)
{
    // printf's form (ASCII digits and sign, no grouping); only the separator is the locale's.
    return QString::asprintf("%.2f", value).replace(u'.', QLocale().decimalPoint());
}

double ParseSpacing(const QString& text)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);  // the fields never show grouping
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    // "nan" and "inf" read as numbers, but no step or place can be made of them.
    return ok && std::isfinite(value) ? value : 0.0;
}
