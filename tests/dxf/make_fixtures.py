"""Makes the DXF fixtures of the DXF tests with ezdxf: every version from R12 to R2018,
several code pages, texts of all alignments in model space, paper space and a block,
other entities around them, and (R2000+) a text with extension dictionary, reactors and
XDATA. Usage: make_fixtures.py FOLDER  (prints the file names it wrote)."""
import sys
from pathlib import Path

import ezdxf
from ezdxf.enums import TextEntityAlignment as A

ALIGNMENTS = [A.LEFT, A.CENTER, A.RIGHT, A.ALIGNED, A.MIDDLE, A.FIT,
              A.TOP_LEFT, A.TOP_CENTER, A.TOP_RIGHT, A.MIDDLE_LEFT, A.MIDDLE_CENTER,
              A.MIDDLE_RIGHT, A.BOTTOM_LEFT, A.BOTTOM_CENTER, A.BOTTOM_RIGHT]
STRINGS = {
    "cp1252": ["caf\u00e9 \u00d825 \u00b1", "\u20ac and \u65e5\u672c"],
    "cp932": ["\u65e5\u672c\u8a9e \uff8a\uff9d\uff76\uff78 \u8868\u30bd\u80fd\u2460\uff5e", "\u20ac and \u00e9"],
    "cp1251": ["\u041f\u0440\u0438\u0432\u0435\u0442", "\u65e5 and \u00e9"],
}
COMMON = ["%%c25 45%%d %%p0.1 100%%%", "caret ^ and ^I", "back\\slash", "tab\there"]


def make(version, encoding, folder, crlf=False):
    doc = ezdxf.new(version)
    doc.encoding = encoding
    msp = doc.modelspace()
    doc.layers.new("TEXTLAYER")
    doc.layers.new("\u5c64 layer" if encoding == "cp932" else "second layer")
    for i, align in enumerate(ALIGNMENTS):
        text = msp.add_text(f"{align.name} text", dxfattribs={"height": 2.5, "layer": "TEXTLAYER"})
        text.set_placement((10 * (i % 3), -5 * i, 0), (10 * (i % 3) + 30, -5 * i) if align in (A.ALIGNED, A.FIT) else None,
                           align=align)
    for i, string in enumerate(STRINGS[encoding] + COMMON):
        msp.add_text(string, dxfattribs={"insert": (0, 20 + 5 * i)})
    msp.add_text("on the layer with a name", dxfattribs={"insert": (5, 5), "layer": "\u5c64 layer" if encoding == "cp932" else "second layer"})
    msp.add_text("mirrored", dxfattribs={"insert": (3, 4, 5), "extrusion": (0, 0, -1)}).set_placement((3, 4, 5), align=A.MIDDLE_RIGHT)
    msp.add_line((0, 0), (10, 10))
    msp.add_circle((5, 5), 2)
    msp.add_polyline2d([(0, 0), (1, 0), (1, 1)])
    block = doc.blocks.new("TBLOCK")
    block.add_text("block text", dxfattribs={"insert": (1, 2)})
    block.add_attdef("TAG", (0, 0))
    msp.add_blockref("TBLOCK", (50, 50)).add_auto_attribs({"TAG": "attribute"})
    doc.layout("Layout1").add_text("paper space text", dxfattribs={"insert": (10, 10)})
    if version != "R12":
        doc.appids.new("PELKO")
        watched = msp.add_text("grouped with xdata", dxfattribs={"insert": (7, 7)})
        watched.set_xdata("PELKO", [(1000, "kept"), (1040, 1.5)])
        watched.new_extension_dict().add_xrecord("PELKO_RECORD").reset([(1, "in the record")])
        doc.groups.new("PELKO_GROUP").extend([watched, msp.add_text("group mate", dxfattribs={"insert": (7, 9)})])
    name = f"{version}_{encoding}{'_crlf' if crlf else ''}.dxf"
    path = Path(folder) / name
    doc.saveas(path)
    if crlf:
        path.write_bytes(path.read_bytes().replace(b"\n", b"\r\n"))
    print(name)


def main():
    folder = sys.argv[1]
    for version in ["R12", "R2000", "R2004"]:
        for encoding in ["cp1252", "cp932", "cp1251"]:
            make(version, encoding, folder)
    for version in ["R2007", "R2010", "R2013", "R2018"]:
        make(version, "cp932", folder)  # UTF-8 files, whatever $DWGCODEPAGE says
    make("R2000", "cp932", folder, crlf=True)


main()
