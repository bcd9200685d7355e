#pragma once
// ezdxf (Debian's python3-ezdxf, run by /usr/bin/python3) as the independent peer of the
// DXF tests: it makes fixtures and reads back what the document layer writes.

#include <QJsonObject>
#include <QStringList>

namespace peer {

bool available();

// Writes the fixtures into `folder`; returns their paths.
QStringList makeFixtures(const QString& folder);

// What ezdxf sees in each file: {path: {"texts": [...], "handles": [...], "handseed": ..., "audit": [...]}}.
QJsonObject readBack(const QStringList& files);

// Every ASCII or binary DXF of the shared reference folder (samples, corpus and the
// drawings saved by AutoCAD).
QStringList sharedDrawings();

}  // namespace peer
