// The width and case mappings where the platform has none of its own: the tables.
#include "convert/AcadCtrl2016.h"
#include "convert/tablemappings.h"

void ToFullWidth(QString& text)
{
    TableToFullWidth(text);
}

void ToHalfWidth(QString& text)
{
    TableToHalfWidth(text);
}

QString UpperUnits(QStringView text)
{
    return TableUpperUnits(text);
}
