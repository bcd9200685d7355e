"""Writes the benchmark drawing: R2018 (UTF-8), COUNT TEXT entities over all 15
alignments with Japanese and ASCII strings. Usage: make_texts.py OUT.dxf COUNT"""
import sys

import ezdxf
from ezdxf.enums import TextEntityAlignment

ALIGNMENTS = list(TextEntityAlignment)
doc = ezdxf.new("R2018")
msp = doc.modelspace()
for i in range(int(sys.argv[2])):
    text = msp.add_text(f"文字列 {i} text 番号", dxfattribs={"height": 2.5, "layer": f"L{i % 10}"})
    x, y = i % 100 * 10.0, i // 100 * 5.0
    align = ALIGNMENTS[i % len(ALIGNMENTS)]
    second = (x + 8.0, y) if align in (TextEntityAlignment.ALIGNED, TextEntityAlignment.FIT) else None
    text.set_placement((x, y), second, align=align)
doc.saveas(sys.argv[1])
