"""ezdxf's own load and save of a drawing, timed. Usage: ezdxf_load_save.py IN.dxf OUT.dxf"""
import sys
import time

import ezdxf

start = time.perf_counter()
doc = ezdxf.readfile(sys.argv[1])
loaded = time.perf_counter()
doc.saveas(sys.argv[2])
saved = time.perf_counter()
print(f"load {loaded - start:.3f} s, save {saved - loaded:.3f} s, total {saved - start:.3f} s")
