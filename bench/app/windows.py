"""The windows' first steps as a user sees them, on a real X server (Xvfb) driven by
xdotool: `pelko DRAWING` from the process start until it is idle; "取得", a selection
window over the whole drawing and Enter, from the Enter until idle; "すべて全角に" and
"更新(Ctrl+Enter)", from Ctrl+Enter until idle. A step ends when the process has used no
CPU for 0.6 s (/proc/PID/stat). Beside them, in the same run, the DXF layer's own open
and save of the same file as a whole process (bench_dxf_document). Each run starts a
fresh process with its own settings file, configuration and runtime folders; the saved
drawing is checked to hold every text changed.
Usage: windows.py BUILD DRAWING.dxf RUNS
Prints the medians against the reference, and adds them to the summary of bench/run-all.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

IDLE = 0.6  # seconds without CPU that end a step
POLL = 0.01
SCREEN = (1280, 1024)
# Both windows where the settings file puts them; X without a window manager keeps them
# there, undecorated. The drawing window is tall, so the drawing fills its height.
MAIN = (0, 0)
DRAWING = (340, 0, 900, 1000)  # left, top, width, height
FETCH_BUTTON = (MAIN[0] + 30, MAIN[1] + 13)  # "取得" at 6, 2, 49 × 22
EDITOR = (MAIN[0] + 150, MAIN[1] + 150)
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def until_idle(process, start, ticks_before=None):
    """Seconds from `start` to the last CPU the process used before IDLE seconds without any,
    and the CPU seconds it used since `ticks_before` (its CPU ticks at `start`)."""
    last_ticks = cpu_ticks(process.pid)
    first_ticks = last_ticks if ticks_before is None else ticks_before
    last_change = start
    while time.monotonic() - last_change < IDLE:
        time.sleep(POLL)
        if process.poll() is not None:
            raise SystemExit(f"pelko ended with status {process.returncode}")
        ticks = cpu_ticks(process.pid)
        if ticks != last_ticks:
            last_ticks, last_change = ticks, time.monotonic()
    return last_change - start, (last_ticks - first_ticks) / TICKS


def xdotool(display, *arguments):
    subprocess.run(["xdotool", *arguments], check=True, env={**os.environ, "DISPLAY": display})


def start_display():
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp"],
        pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        number = pipe.readline().strip()
    if not number:
        raise SystemExit("Xvfb did not start")
    return server, f":{number}"


def one_run(build, source, display, work):
    folder = tempfile.mkdtemp(dir=work)
    # The settings file lives beside the executable: a copy of its own per run.
    program = os.path.join(folder, "pelko")
    shutil.copy(os.path.join(build, "src", "app", "pelko"), program)
    with open(os.path.join(folder, "pelko.ini"), "w") as ini:
        ini.write(f"[RozevUduv]\nLeft={MAIN[0]}\nTop={MAIN[1]}\n"
                  f"[DrawingWindow]\nLeft={DRAWING[0]}\nTop={DRAWING[1]}\nWidth={DRAWING[2]}\nHeight={DRAWING[3]}\n")
    drawing = os.path.join(folder, "drawing.dxf")
    shutil.copy(source, drawing)
    runtime = os.path.join(folder, "runtime")
    os.mkdir(runtime, 0o700)
    environment = {**os.environ, "DISPLAY": display, "QT_QPA_PLATFORM": "xcb",
                   "XDG_CONFIG_HOME": os.path.join(folder, "config"), "XDG_RUNTIME_DIR": runtime}
    measures = {}
    start = time.monotonic()
    process = subprocess.Popen([program, drawing], env=environment, stdout=subprocess.DEVNULL)
    try:
        measures["open"], measures["cpu_open"] = until_idle(process, start, 0)
        measures["rss_open"] = rss_kb(process.pid)

        xdotool(display, "mousemove", *map(str, FETCH_BUTTON), "click", "1")
        until_idle(process, time.monotonic())
        # A window dragged to the right over the whole canvas: below the tool bar, above
        # the status bar; the drawing keeps a margin inside the canvas.
        left, top, width, height = DRAWING
        xdotool(display, "mousemove", str(left + 4), str(top + 45), "mousedown", "1",
                "mousemove", str(left + width // 2), str(top + height // 2),
                "mousemove", str(left + width - 4), str(top + height - 30), "mouseup", "1")
        until_idle(process, time.monotonic())
        start, ticks = time.monotonic(), cpu_ticks(process.pid)
        xdotool(display, "key", "Return")
        measures["fetch"], measures["cpu_fetch"] = until_idle(process, start, ticks)
        measures["rss_fetch"] = rss_kb(process.pid)

        # "すべて全角に" from the editor's menu (クリア and ペースト come before it; the
        # items that need a selection are off), then "更新" by its key.
        xdotool(display, "mousemove", *map(str, EDITOR), "click", "3")
        until_idle(process, time.monotonic())
        xdotool(display, "key", "Down", "Down", "Down", "Return")
        until_idle(process, time.monotonic())
        start, ticks = time.monotonic(), cpu_ticks(process.pid)
        xdotool(display, "key", "ctrl+Return")
        measures["write_back"], measures["cpu_write_back"] = until_idle(process, start, ticks)

        xdotool(display, "mousemove", str(DRAWING[0] + DRAWING[2] // 2), str(DRAWING[1] + DRAWING[3] // 2),
                "click", "2", "key", "ctrl+s")
        until_idle(process, time.monotonic())
    finally:
        process.kill()
        process.wait()
    listed = subprocess.run([os.path.join(build, "src", "cli", "pelko-texts"), "list", drawing],
                            check=True, capture_output=True, text=True).stdout.splitlines()
    changed = sum(1 for line in listed if "ｔｅｘｔ" in line)
    if changed != len(listed) or not listed:
        raise SystemExit(f"the saved drawing holds {changed} of {len(listed)} texts changed")
    shutil.rmtree(folder)
    return measures


def reference(build, source, work):
    """The DXF layer's open + save of the same file, a whole process (1,000 edits between)."""
    out = os.path.join(work, "reference.dxf")
    before = os.times()
    start = time.monotonic()
    subprocess.run([os.path.join(build, "bench", "dxf", "bench_dxf_document"), source, out], check=True,
                   stdout=subprocess.DEVNULL)
    seconds = time.monotonic() - start
    after = os.times()
    cpu = after.children_user + after.children_system - before.children_user - before.children_system
    for name in (out, out + ".bak"):
        if os.path.exists(name):
            os.remove(name)
    return seconds, cpu


def median(values):
    return sorted(values)[len(values) // 2]


def main():
    build, source, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    size = os.path.getsize(source)
    work = tempfile.mkdtemp()
    server, display = start_display()
    measures = {}
    try:
        for _ in range(runs):
            seconds, cpu = reference(build, source, work)
            measures.setdefault("reference", []).append(seconds)
            measures.setdefault("cpu_reference", []).append(cpu)
            for name, value in one_run(build, source, display, work).items():
                measures.setdefault(name, []).append(value)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work)
    m = {name: median(values) for name, values in measures.items()}
    ref = m["reference"]
    print(f"medians of {runs} runs; DXF layer open + save (whole process): {ref:.3f} s, CPU {m['cpu_reference']:.3f} s")
    rows = [("open (start to idle)", "open", "<= 4 x"), ("fetch of all (Enter to idle)", "fetch", "<= 4 x"),
            ("write back, every line changed", "write_back", "<= 4 x")]
    summary = os.environ.get("PELKO_BENCH_SUMMARY")
    lines = []
    for label, name, target in rows:
        print(f"  {label:32} {m[name]:7.3f} s  {m[name] / ref:5.2f} x DXF layer  (target {target}); "
              f"CPU {m['cpu_' + name]:.3f} s")
        lines.append(f"{label}\t{m[name]:.3f} s\tDXF layer open + save\t{ref:.3f} s\t{m[name] / ref:.2f} x\t{target}")
    file_mb = size / 1e6
    for label, name in (("after open", "rss_open"), ("after the fetch", "rss_fetch")):
        print(f"  memory {label:25} {m[name] * 1024 / 1e6:7.1f} MB  {m[name] * 1024 / size:5.2f} x the file of {file_mb:.1f} MB")
    rss = m["rss_fetch"]
    lines.append(f"memory after the fetch (RSS)\t{rss * 1024 / 1e6:.1f} MB\tthe file\t{file_mb:.1f} MB\t"
                 f"{rss * 1024 / size:.2f} x\t< 6 x")
    if summary:
        with open(summary, "a") as out:
            out.write("".join(line + "\n" for line in lines))


main()
