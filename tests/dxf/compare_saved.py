"""Compares a saved drawing with the one it was opened from, for the round-trip test.
Usage: compare_saved.py ORIGINAL SAVED   (prints JSON)

Records (the tags from one 0 tag to the next) are matched by type and handle; the report
lists what differs at the byte level, and what ezdxf, the independent reader, sees:
    {"changed": [{"type", "handle", "codes"|"variables"}], "added": [{"type", "handle"}],
     "removed": [...], "texts": [{"handle", "string", "insert", "alignment"}],
     "duplicate_handles": [...], "new_audit_errors": [...]}"""
import difflib
import json
import sys

import ezdxf


def records(path):
    with open(path, "rb") as f:
        lines = f.read().splitlines(keepends=True)
    tags = [(lines[i], lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    result = []
    for tag in tags:
        if tag[0].strip() == b"0" or not result:
            result.append([])
        result[-1].append(tag)
    return result


def value(tag):
    return tag[1].strip().decode("cp932", "replace")


def key(record):
    kind = value(record[0])
    # A section head holds the header variables, $HANDSEED (group 5) among them.
    codes = (b"2",) if kind == "SECTION" else (b"5", b"105")
    names = [value(t) for t in record[1:] if t[0].strip() in codes]
    return (kind, names[0].upper() if names else "")


def difference(old, new):
    kind, handle = key(old)
    entry = {"type": kind, "handle": handle}
    if len(old) != len(new):
        entry["codes"] = ["tag count"]
        return entry
    if kind == "SECTION":
        variables, variable = set(), ""
        for a, b in zip(old, new):
            if a[0].strip() == b"9":
                variable = value(a)
            if a != b:
                variables.add(variable)
        entry["variables"] = sorted(variables)
    else:
        entry["codes"] = sorted({int(a[0]) for a, b in zip(old, new) if a != b})
    return entry


def compare(original, saved):
    old, new = records(original), records(saved)
    changed, added, removed = [], [], []
    matcher = difflib.SequenceMatcher(None, [key(r) for r in old], [key(r) for r in new], autojunk=False)
    for op, a0, a1, b0, b1 in matcher.get_opcodes():
        if op == "equal":
            changed += [difference(a, b) for a, b in zip(old[a0:a1], new[b0:b1]) if a != b]
            continue
        removed += [dict(zip(("type", "handle"), key(r))) for r in old[a0:a1]]
        added += [dict(zip(("type", "handle"), key(r))) for r in new[b0:b1]]
    handles = [key(r)[1] for r in new if key(r)[0] != "SECTION" and key(r)[1]]
    duplicates = sorted({h for h in handles if handles.count(h) > 1})
    return changed, added, removed, duplicates


def texts(path):
    doc = ezdxf.readfile(path)
    result = []
    for text in doc.modelspace().query("TEXT"):
        result.append({"handle": text.dxf.handle, "string": text.dxf.text,
                       "insert": list(text.dxf.insert), "alignment": text.dxf.halign})
    return doc, result


def main():
    original, saved = sys.argv[1], sys.argv[2]
    changed, added, removed, duplicates = compare(original, saved)
    before, _ = texts(original)
    after, saved_texts = texts(saved)
    errors_before = {e.code for e in before.audit().errors}
    errors_after = {e.code for e in after.audit().errors}
    json.dump({"changed": changed, "added": added, "removed": removed, "texts": saved_texts,
               "duplicate_handles": duplicates,
               "new_audit_errors": sorted(errors_after - errors_before)}, sys.stdout)


main()
