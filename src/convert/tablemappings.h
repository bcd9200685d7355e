#pragma once
// The mappings of Japanese text that Windows does with LCMapStringW and
// CharUpperBuffW, rebuilt from Unicode's own tables. Other systems use them in
// place of the platform; the Windows tests compare them with the platform.

#include <QString>
#include <QStringView>

// As ToFullWidth and ToHalfWidth (AcadCtrl2016.h).
void TableToFullWidth(QString& text);
void TableToHalfWidth(QString& text);
// Upper case unit for unit: every UTF-16 unit maps to exactly one unit.
QString TableUpperUnits(QStringView text);

// The upper case that ReplaceAll ignores case with: the platform's where it has one.
QString UpperUnits(QStringView text);
