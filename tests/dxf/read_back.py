"""Reads DXF files with ezdxf, the independent peer of the DXF tests, and prints what it
sees as JSON: {file: {"texts": [...], "handles": [...], "handseed": ..., "audit": [...]}}.
Usage: read_back.py FILE...

ezdxf decodes only upper-case four-digit \\U+XXXX escapes, while it writes lower-case ones
and eight digits beyond the BMP (mozman/ezdxf#1380); those are decoded here as well, and
so are the caret codes of control characters (^I, "^ " for a caret), which ezdxf leaves
in the strings it reads."""
import json
import re
import sys

import ezdxf
from ezdxf.enums import TextEntityAlignment as A

CODES = {a: i for i, a in enumerate([
    A.LEFT, A.CENTER, A.RIGHT, A.ALIGNED, A.MIDDLE, A.FIT,
    A.TOP_LEFT, A.TOP_CENTER, A.TOP_RIGHT, A.MIDDLE_LEFT, A.MIDDLE_CENTER,
    A.MIDDLE_RIGHT, A.BOTTOM_LEFT, A.BOTTOM_CENTER, A.BOTTOM_RIGHT])}
ESCAPE = re.compile(r"\\[Uu]\+(000[0-9a-fA-F]{5}|[0-9a-fA-F]{4})|\^([@-_ ])")


def unescape(text):
    def one(match):
        if match.group(2):
            return "^" if match.group(2) == " " else chr(ord(match.group(2)) - 0x40)
        value = int(match.group(1), 16)
        if len(match.group(1)) == 8 and not 0x10000 <= value <= 0x10FFFF:
            return chr(int(match.group(1)[:4], 16)) + match.group(1)[4:]
        return chr(value)
    return ESCAPE.sub(one, text)


def space(text):
    layout = text.get_layout()
    if layout is None:
        return "?"
    if layout.name == "Model":
        return "model"
    return "paper" if layout.is_any_paperspace else "block:" + layout.name


def texts(doc):
    result = []
    for text in doc.entitydb.values():
        if text.dxftype() != "TEXT" or not text.is_alive:
            continue
        ocs = text.ocs()
        insert = text.dxf.insert
        result.append({
            "handle": text.dxf.handle,
            "layer": unescape(text.dxf.layer),
            "alignment": CODES[text.get_align_enum()],
            "insert": list(ocs.to_wcs(insert)),
            "align_point": list(ocs.to_wcs(text.dxf.get("align_point", insert))),
            "string": unescape(text.dxf.text),
            "space": space(text),
        })
    return result


def main():
    report = {}
    for path in sys.argv[1:]:
        doc = ezdxf.readfile(path)
        handles = [e.dxf.handle for e in doc.entitydb.values()]
        auditor = doc.audit()
        report[path] = {
            "texts": texts(doc),
            "handles": handles,
            "handseed": doc.header.get("$HANDSEED"),
            "audit": sorted({f"{e.code}" for e in auditor.errors}),
        }
    json.dump(report, sys.stdout)


main()
