#!/usr/bin/python3
"""Writes samples/sample.dxf, the drawing `make run` opens.

A small piping layout: a title, room names, a column of valve tags and a row of
grid labels in circles, with lines, polylines (lightweight and 2-D), circles and arcs
around them.
R2000 in the Japanese code page (ANSI_932), as many Japanese drawings are.
Run with Debian's interpreter, which sees python3-ezdxf: /usr/bin/python3 samples/make_sample.py
"""
import pathlib

import ezdxf
from ezdxf.enums import TextEntityAlignment as A

OUT = pathlib.Path(__file__).with_name("sample.dxf")

doc = ezdxf.new("R2000")
doc.encoding = "cp932"
doc.header["$DWGCODEPAGE"] = "ANSI_932"
doc.header["$INSUNITS"] = 4  # millimetres
for name, colour in (("枠", 8), ("設備", 5), ("文字", 7), ("通り芯", 1)):
    doc.layers.add(name, color=colour)
msp = doc.modelspace()


def text(s, x, y, height=3.5, align=A.LEFT, layer="文字", rotation=0.0):
    msp.add_text(s, height=height, rotation=rotation, dxfattribs={"layer": layer}).set_placement((x, y), align=align)


# Rooms and walls.
msp.add_lwpolyline([(0, 0), (180, 0), (180, 110), (0, 110)], close=True, dxfattribs={"layer": "枠"})
msp.add_line((95, 0), (95, 110), dxfattribs={"layer": "枠"})
msp.add_arc((95, 40), radius=12, start_angle=270, end_angle=360, dxfattribs={"layer": "枠"})
text("配管設備図", 90, 122, height=6, align=A.MIDDLE_CENTER)
text("ポンプ室", 47, 100, height=5, align=A.MIDDLE_CENTER)
text("機械室", 137, 100, height=5, align=A.MIDDLE_CENTER)
text("単位：mm", 180, -8, height=3, align=A.RIGHT)

# A column of valve tags beside the pumps, top to bottom.
for i in range(8):
    y = 85 - i * 10
    msp.add_circle((20, y + 1.5), radius=3, dxfattribs={"layer": "設備"})
    msp.add_line((23, y + 1.5), (30, y + 1.5), dxfattribs={"layer": "設備"})
    text(f"V-{i + 1:02d}", 32, y)
    text(f"ﾊﾞﾙﾌﾞ {i + 1}", 60, y, height=2.5, align=A.BOTTOM_LEFT)

# The header pipe that feeds the valves: a 2-D polyline with a rounded corner, and a
# branch to each valve.
msp.add_polyline2d([(12, 86.5, 0), (12, 12, 0.41421356), (16, 8, 0), (110, 8, 0), (110, 10.5, 0)], format="xyb",
                   dxfattribs={"layer": "設備"})
for i in range(8):
    y = 85 - i * 10 + 1.5
    msp.add_line((12, y), (17, y), dxfattribs={"layer": "設備"})

# A row of grid labels in circles along the bottom, left to right.
for i in range(6):
    x = 110 + i * 12
    msp.add_circle((x, 15), radius=4.5, dxfattribs={"layer": "通り芯"})
    msp.add_line((x, 19.5), (x, 70), dxfattribs={"layer": "通り芯", "linetype": "CONTINUOUS"})
    text(f"X{i + 1}", x, 15, align=A.MIDDLE_CENTER, layer="通り芯")

# Equipment names with mixed alignments.
text("給水ポンプ（１）", 120, 85, align=A.TOP_LEFT)
text("給湯ボイラー", 170, 78, align=A.TOP_RIGHT)
text("制御盤 CP-1", 140, 40, align=A.CENTER, rotation=90)

doc.saveas(OUT)
print(f"wrote {OUT}")
