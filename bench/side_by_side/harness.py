"""What the side-by-side benchmark stands on: the machine's packages, the private X server and the
probe that watches and types, the process tree read from /proc, the documents, the two programs and
one start of a program (Session). The figures themselves are in figures.py, the driver in run."""

import copy
import json
import os
import random
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
CLK_TCK = os.sysconf('SC_CLK_TCK')
MIB = 1024 * 1024
SCREEN = (1920, 1080)
# A process tree using less CPU than this is quiet: a quarter of a core, above what a blinking caret
# alone has cost (so that "quiet after an open" measures the open, not the caret).
QUIET_MS_PER_S = 250
# Where the pointer rests while nothing is clicked: on the screen, outside both windows.
POINTER_REST = (1900, 1060)


def now():
    return time.monotonic_ns()


def log(*parts):
    print(*parts, file=sys.stderr, flush=True)


# ---------------------------------------------------------------- the machine and its packages

DEBIAN_PACKAGES = {
    'Xvfb': 'xvfb',
    'gnome-text-editor': 'gnome-text-editor',
    'gcc': 'gcc',
}
DEBIAN_HEADERS = {
    '/usr/include/X11/extensions/XTest.h': 'libxtst-dev',
    '/usr/include/X11/extensions/XShm.h': 'libxext-dev',
    '/usr/include/X11/Xlib.h': 'libx11-dev',
}


def ensure_packages():
    missing = [pkg for tool, pkg in DEBIAN_PACKAGES.items() if shutil.which(tool) is None]
    missing += [pkg for header, pkg in DEBIAN_HEADERS.items() if not os.path.exists(header)]
    if not missing:
        return
    if os.geteuid() != 0:
        sys.exit('missing Debian packages: ' + ' '.join(missing) + ' (apt-get install them, then run again)')
    log('installing', ' '.join(missing))
    subprocess.run(['apt-get', 'install', '-y', '--no-install-recommends', *missing], check=True,
                   stdout=subprocess.DEVNULL)


def build_probe(work):
    out = os.path.join(work, 'xprobe')
    subprocess.run(['gcc', '-O2', '-Wall', '-o', out, os.path.join(HERE, 'xprobe.c'), '-lX11', '-lXext', '-lXtst'],
                   check=True)
    return out


def loadavg():
    with open('/proc/loadavg') as f:
        return ' '.join(f.read().split()[:3])


# ---------------------------------------------------------------- the X server and the probe

class XServer:
    def __init__(self, number):
        # Other runs on the machine start X servers too: a number taken between the look at its
        # lock and the start is simply passed over.
        for number in range(number, number + 50):
            if os.path.exists(f'/tmp/.X{number}-lock'):
                continue
            self.name = f':{number}'
            self.process = subprocess.Popen(
                ['Xvfb', self.name, '-screen', '0', f'{SCREEN[0]}x{SCREEN[1]}x24', '-noreset', '-nolisten', 'tcp'],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            end = time.time() + 20
            while self.process.poll() is None and time.time() < end:
                if os.path.exists(f'/tmp/.X11-unix/X{number}'):
                    return
                time.sleep(0.05)
            self.stop()
        raise RuntimeError('no X server could be started')

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait()


class Probe:
    """The one X client that watches, reads and types for the whole run."""

    def __init__(self, binary, display):
        self.process = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        env={**os.environ, 'DISPLAY': display}, text=True, bufsize=1)
        self.read_ok()

    def send(self, line):
        self.process.stdin.write(line + '\n')
        self.process.stdin.flush()

    def read_ok(self):
        answer = self.process.stdout.readline().strip()
        if not answer.startswith('ok'):
            raise ProbeError(answer or 'the probe ended')
        return answer.split()[1:]

    def ask(self, line):
        self.send(line)
        return self.read_ok()

    def close(self):
        try:
            self.send('quit')
            self.process.wait(timeout=2)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            # Still inside a long command: it has nothing more to give.
            self.process.kill()
            self.process.wait()


class ProbeError(RuntimeError):
    pass


# ---------------------------------------------------------------- the process tree, from /proc

def read_stat(pid):
    with open(f'/proc/{pid}/stat') as f:
        text = f.read()
    fields = text[text.rindex(')') + 2:].split()
    return {
        'comm': text[text.index('(') + 1:text.rindex(')')],
        'ppid': int(fields[1]),
        'ticks': sum(int(v) for v in fields[11:15]),  # utime, stime, cutime, cstime
    }


def process_tree(root):
    stats = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                stats[int(entry)] = read_stat(entry)
            except (OSError, ValueError):
                pass
    tree, i = [root], 0
    while i < len(tree):
        tree += [pid for pid, stat in stats.items() if stat['ppid'] == tree[i]]
        i += 1
    return {pid: stats[pid] for pid in tree if pid in stats}


def cpu_ms(root):
    return sum(stat['ticks'] for stat in process_tree(root).values()) * 1000 / CLK_TCK


def thread_cpu_ms(root):
    """CPU of every thread of the tree so far, summed by process role and thread name."""
    threads = {}
    for pid, stat in process_tree(root).items():
        try:
            tids = os.listdir(f'/proc/{pid}/task')
        except OSError:
            continue
        for tid in tids:
            try:
                with open(f'/proc/{pid}/task/{tid}/stat') as f:
                    text = f.read()
            except OSError:
                continue
            fields = text[text.rindex(')') + 2:].split()
            key = f"{role(stat['comm'])}/{text[text.index('(') + 1:text.rindex(')')]}"
            threads[key] = threads.get(key, 0) + (int(fields[11]) + int(fields[12])) * 1000 / CLK_TCK
    return threads


def role(comm):
    # The kernel keeps 15 characters of a name.
    if comm.startswith('WebKitWebProces'):
        return 'web'
    if comm.startswith('WebKitNetworkPr'):
        return 'network'
    if comm in ('qorvex-editor', 'gnome-text-edit'):
        return 'host'
    return 'other'


def pss_mib(root):
    """PSS of every process of the tree (smem's sum), whole and by role."""
    parts = {}
    for pid, stat in process_tree(root).items():
        try:
            with open(f'/proc/{pid}/smaps_rollup') as f:
                kib = next(int(line.split()[1]) for line in f if line.startswith('Pss:'))
        except (OSError, StopIteration):
            continue
        parts[role(stat['comm'])] = parts.get(role(stat['comm']), 0) + kib / 1024
    return sum(parts.values()), parts


# ---------------------------------------------------------------- documents

WORDS = ('alpha beta gamma delta epsilon value result index count buffer window editor render '
         'layout paint frame number string object array return const while break').split()


def text_lines(seed, prefix=''):
    rng = random.Random(seed)
    n = 0
    while True:
        n += 1
        words = ' '.join(rng.choice(WORDS) for _ in range(rng.randint(9, 13)))
        yield f'{prefix}{n:06d} {words}'


def js_lines(seed):
    rng = random.Random(seed)
    n = 0
    while True:
        n += 1
        a, b = rng.choice(WORDS), rng.choice(WORDS)
        yield f'const {a}{n} = compute({n}, "{b} {a} text"); // {rng.choice(WORDS)} {rng.choice(WORDS)} note'


def write_document(path, size, lines, first=None):
    """A document of exactly size bytes made of whole lines (the last one trimmed)."""
    out, total = [], 0
    if first is not None:
        out.append(first + '\n')
        total = len(out[0])
    for line in lines:
        if total >= size:
            break
        out.append(line + '\n')
        total += len(line) + 1
    data = ''.join(out)[:size - 1] + '\n'
    with open(path, 'w') as f:
        f.write(data)


# The typed line: long enough that a character inserted at its start moves a line's worth of glyphs.
FIRST_LINE = 'Typing here moves every glyph of this line one place to the right, far more than a caret.'


def make_documents(folder, figures=None):
    """The documents the figures open; the larger sets only when a figure asks for them."""
    docs = {
        'small_js': os.path.join(folder, 'small.js'),
        'txt_2k': os.path.join(folder, 'two-kilobytes.txt'),
        'txt_1m': os.path.join(folder, 'one-mebibyte.txt'),
        'js_10m': os.path.join(folder, 'ten-mebibytes.js'),
    }
    write_document(docs['small_js'], 3000, js_lines(1))
    write_document(docs['txt_2k'], 2048, text_lines(2), FIRST_LINE)
    # Exactly 1 MiB: the largest file the editor opens without asking.
    write_document(docs['txt_1m'], MIB, text_lines(3), FIRST_LINE)
    write_document(docs['js_10m'], 10 * MIB, js_lines(4))
    wanted = (lambda name: True) if figures is None else (lambda name: name in figures)
    if wanted('key10m'):
        docs['txt_10m'] = os.path.join(folder, 'ten-mebibytes.txt')
        write_document(docs['txt_10m'], 10 * MIB, text_lines(5), FIRST_LINE)
    if wanted('restore'):
        # Fifty different texts: each file restored shows other glyphs than the one before.
        os.makedirs(os.path.join(folder, 'restore'))
        docs['restore'] = [os.path.join(folder, 'restore', f'file-{i:02d}.txt') for i in range(1, 51)]
        for i, path in enumerate(docs['restore'], 1):
            write_document(path, 64 * 1024, text_lines(100 + i), f'Restored file {i:02d}: ' + FIRST_LINE)
    if wanted('tabs'):
        os.makedirs(os.path.join(folder, 'tabs'))
        docs['tabs'] = [os.path.join(folder, 'tabs', f'tab-{i:02d}.txt') for i in range(1, 21)]
        for i, path in enumerate(docs['tabs'], 1):
            write_document(path, MIB, text_lines(200 + i), f'Tab {i:02d}: ' + FIRST_LINE)
    if wanted('explorer'):
        # 20,000 files in the folder itself, and a folder of 5,000 more sorted before them.
        root = docs['explorer'] = os.path.join(folder, 'explorer')
        docs['explorer_big'] = os.path.join(root, 'a-folder-of-5000')
        os.makedirs(docs['explorer_big'])
        for i in range(20000):
            open(os.path.join(root, f'entry-{i:05d}.txt'), 'w').close()
        for i in range(5000):
            open(os.path.join(docs['explorer_big'], f'inner-{i:04d}.txt'), 'w').close()
    if wanted('json'):
        docs['json_5m'] = os.path.join(folder, 'five-megabytes.json')
        rng = random.Random(6)
        records, size = [], 2
        while size < 5_000_000:
            record = json.dumps({'id': len(records), 'name': rng.choice(WORDS), 'tags': rng.sample(WORDS, 3),
                                 'score': rng.randint(0, 10 ** 6), 'active': rng.random() < 0.5},
                                separators=(',', ':'))
            records.append(record)
            size += len(record) + 1
        with open(docs['json_5m'], 'w') as f:
            f.write('[' + ','.join(records) + ']')
    return docs


# ---------------------------------------------------------------- the two programs

class Program:
    """How one program is started on a document, and where its text shows in its window.

    Text geometry is relative to the window: left edge of the first column, top of line 1 and the
    line pitch, at the default font of each program (measured from their screenshots)."""

    name = ''
    text_left = 0
    line1_top = 0
    line_height = 0
    text_width = 560  # the width of text region read; well inside the text area of both windows
    asks_large = False  # a question before a file over 1 MiB opens
    explorer = False  # a folder tree beside the text, and the command palette's tools
    # How far a second tab moves the text down (a tab bar shown only for two tabs and more).
    tab_bar_height = 0

    def __init__(self, root):
        self.root = root
        self.cache = os.path.join(root, 'cache')  # kept across starts
        os.makedirs(self.cache, exist_ok=True)

    def user_dirs(self, run):
        dirs = {k: os.path.join(run, k) for k in ('home', 'config', 'data', 'state', 'runtime')}
        for path in dirs.values():
            os.makedirs(path, mode=0o700, exist_ok=True)
        return dirs

    def env(self, display, dirs):
        env = {k: v for k, v in os.environ.items() if k in ('PATH', 'LANG', 'LC_ALL', 'TZ')}
        env.update({
            'DISPLAY': display,
            'HOME': dirs['home'],
            'XDG_CONFIG_HOME': dirs['config'],
            'XDG_DATA_HOME': dirs['data'],
            'XDG_STATE_HOME': dirs['state'],
            'XDG_CACHE_HOME': self.cache,
            'XDG_RUNTIME_DIR': dirs['runtime'],
            # No session bus: neither program may lean on services the other lacks.
            'DBUS_SESSION_BUS_ADDRESS': 'disabled:',
        })
        return env

    def command(self, documents, dirs, folder=None):
        raise NotImplementedError

    # Regions, (x, y, w, h) in window coordinates.
    def lines_region(self, first, count, tabs=1):
        top = self.line1_top + (self.tab_bar_height if tabs > 1 else 0)
        return (self.text_left, top + (first - 1) * self.line_height, self.text_width, count * self.line_height)

    def switch_tab(self, window, toward, region):
        """The probe's command that switches to a neighbouring tab (toward 1 the next, 0 the one
        before) and times it to the first changed pixels of the region."""
        raise NotImplementedError


class Qorvex(Program):
    name = 'QORVEX'
    text_left = 68
    line1_top = 80
    line_height = 19
    asks_large = True
    explorer = True
    # The explorer, open on a folder, pushes the text right by its width (sidebarWidth).
    sidebar_width = 250
    tree_first_row_top = 148  # the first row under the folder's own name
    tree_row_height = 24
    # Tabs are about 120 pixels wide, the first at the window's left edge.
    tab_centres = ((50, 52), (170, 52))

    def with_folder(self):
        """The same program as a start with a folder open shows it: the text right of the tree."""
        shifted = copy.copy(self)
        shifted.text_left = self.text_left + self.sidebar_width
        return shifted

    def tree_region(self, first, count):
        return (0, self.tree_first_row_top + (first - 1) * self.tree_row_height, self.sidebar_width - 10,
                count * self.tree_row_height)

    def tree_row(self, row):
        """Where a click lands on a row of the tree (the name's start)."""
        return (80, self.tree_first_row_top + (row - 1) * self.tree_row_height + self.tree_row_height // 2)

    def switch_tab(self, window, toward, region):
        (cx, cy), (x, y, w, h) = self.tab_centres[toward], region
        return f'clicklatency {window} {cx} {cy} {x} {y} {w} {h} 1000 30000 100'

    def __init__(self, root, binary):
        super().__init__(root)
        self.binary = binary

    def command(self, documents, dirs, folder=None):
        config = os.path.join(dirs['config'], 'com.brenlow.qorvex')
        os.makedirs(config, exist_ok=True)
        # The page's defaults, with the documents as the last session (the last one active) and the
        # folder, if any, open in the explorer.
        settings = {
            'theme': 'dark', 'fontFamily': 'Consolas', 'fontSize': 14, 'wordWrap': False, 'recentFiles': [],
            'lastSession': [{'path': document, 'cursor_line': 1, 'cursor_column': 1, 'scroll_top': 0,
                             'scroll_left': 0, 'is_untitled': False} for document in documents],
            'autosave': 'off', 'autosaveDelay': 2000, 'showMinimap': False, 'editorTheme': 'vs-dark',
            'keybindings': {}, 'sortJsonKeys': False, 'openedFolder': folder, 'sidebarWidth': 250,
            'sidebarCollapsed': False, 'activeTabPath': documents[-1],
        }
        with open(os.path.join(config, 'settings.json'), 'w') as f:
            json.dump(settings, f, indent=2)
        return [self.binary]


class GnomeTextEditor(Program):
    name = 'GNOME Text Editor'
    text_left = 17
    line1_top = 64
    line_height = 20
    tab_bar_height = 46

    def switch_tab(self, window, toward, region):
        # Its tab view's own keys.
        key = 'Control_L+Page_Down' if toward else 'Control_L+Page_Up'
        x, y, w, h = region
        return f'keylatency {window} {x} {y} {w} {h} {key} 1000 30000 100'

    def command(self, documents, dirs, folder=None):
        return ['gnome-text-editor', *documents]


# ---------------------------------------------------------------- one start of a program

class Session:
    """One running program: its process group, window and the moments seen from outside."""

    def __init__(self, bench, program, documents, folder=None):
        self.bench, self.program = bench, program
        self.run = tempfile.mkdtemp(prefix='run-', dir=program.root)
        dirs = program.user_dirs(self.run)
        argv = program.command([documents] if isinstance(documents, str) else documents, dirs, folder)
        self.log = open(os.path.join(self.run, 'output.log'), 'w')
        probe = bench.probe
        # The pointer rests outside the window, so no hover effect starts anywhere.
        probe.ask(f'pointer {POINTER_REST[0]} {POINTER_REST[1]}')
        probe.send('waitmap 180000')
        self.started = now()
        self.process = subprocess.Popen(argv, env=program.env(bench.display, dirs), stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            window, mapped = probe.read_ok()
        except ProbeError:
            self.close()
            raise
        self.window, self.mapped = int(window), int(mapped)
        # Focus as a window manager gives it to a new window.
        probe.ask(f'focus {self.window}')
        self.cpu = [(self.started, 0.0)]

    @property
    def pid(self):
        return self.process.pid

    def sample_cpu(self):
        self.cpu.append((now(), cpu_ms(self.pid)))

    def record(self, region, max_ms=180000, quiet_ms=4000, interval_us=4000, min_ink=400, min_changed=40,
               keep_all=True):
        """Frames of the region until it has held text still for quiet_ms (only the last one unless
        keep_all); CPU sampled meanwhile."""
        probe = self.bench.probe
        x, y, w, h = region
        probe.send(f'record {self.window} {x} {y} {w} {h} {interval_us} {max_ms} {quiet_ms} {min_changed} {min_ink} '
                   f'{int(keep_all)}')
        while not select.select([probe.process.stdout], [], [], 0.25)[0]:
            self.sample_cpu()
        (count,) = probe.read_ok()
        frames = []
        for _ in range(int(count)):
            _, t, ink, mismatch, rows = probe.process.stdout.readline().split()
            frames.append((int(t), int(ink), int(mismatch), int(rows) / 1000))
        self.sample_cpu()
        return frames

    def text_painted(self, region, **kw):
        """When the region first showed the lines of text it settled on: at least half the final
        ink, spread over the rows as in the final frame (overlap of the rows' shares at least
        0.8). Colours that come later and a sideways shift (line numbers growing wider) do not
        move it."""
        frames = self.record(region, **kw)
        if not frames:
            raise RuntimeError('the text area could not be read')
        final_ink = frames[-1][1]
        if final_ink < kw.get('min_ink', 400):
            self.shot('no-text')
            raise RuntimeError(f'{self.program.name}: no text appeared (ink {final_ink})')
        self.frames = frames
        for t, ink, _mismatch, rows in frames:
            if ink >= final_ink / 2 and rows >= 0.8:
                return t

    def settle(self, since, max_s=1200):
        """When a program slower than the keys sent has worked through them: its text has not moved
        for 3 s (a caret blink is below the 100 pixels that count as a change) and its tree has used
        less than QUIET_MS_PER_S over those seconds. Both are needed: a busy program may go
        several seconds without painting, and a quiet one may still blink its caret."""
        last = now()
        while (now() - since) / 1e9 < max_s:
            started = now()
            frames = self.record(self.program.lines_region(1, 20), max_ms=int(max_s * 1000), quiet_ms=3000,
                                 min_ink=0, min_changed=100, keep_all=False)
            # The first frame is the text as it stood when the wait began; a later one is a change.
            if frames and frames[-1][0] - started > 100_000_000:
                last = frames[-1][0]
            t, c = self.cpu[-1]
            old = next(((ts, cs) for ts, cs in reversed(self.cpu) if t - ts >= 2.9e9), None)
            if old is None or (c - old[1]) / ((t - old[0]) / 1e9) < QUIET_MS_PER_S:
                break
        return last

    def last_change(self, region, still_ms=1500, max_s=600):
        """The last moment, from now on, that the region changed by more than 100 pixels (a caret is
        under 40): once it has held still for still_ms while the tree used less than QUIET_MS_PER_S
        over that time. A program behind its input may go a while without painting, so stillness
        alone does not end the wait."""
        begun = now()
        last = None
        while (now() - begun) / 1e9 < max_s:
            started = now()
            frames = self.record(region, max_ms=int(max_s * 1000), quiet_ms=still_ms, min_ink=0, min_changed=100,
                                 keep_all=False)
            # The first frame is the region as it stood when the wait began; a later one is a change.
            if frames and (last is None or frames[-1][0] - started > 20_000_000):
                last = frames[-1][0]
            t, c = self.cpu[-1]
            old = next(((ts, cs) for ts, cs in reversed(self.cpu) if t - ts >= still_ms * 0.9e6), None)
            if old is None or (c - old[1]) / ((t - old[0]) / 1e9) < QUIET_MS_PER_S:
                break
        return last if last is not None else begun

    def frame_log(self):
        """The text area's changes seen during the last wait for text: ms from the start, ink,
        pixels unlike the final frame, row likeness; kept with the raw figures to check a 'painted'
        moment."""
        return [((t - self.started) / 1e6, ink, mismatch, rows) for t, ink, mismatch, rows in self.frames]

    def wait_quiet(self, since, window_s=2.0, limit_ms_per_s=None, max_s=120):
        """Seconds from since until the tree's CPU stays below limit_ms_per_s for a whole window_s,
        and the cores it kept busy from since until then; seconds is None when the tree did not get
        quiet within max_s (cores then cover the whole max_s)."""
        limit_ms_per_s = limit_ms_per_s or QUIET_MS_PER_S
        while True:
            t, c = self.cpu[-1]
            old = next(((ts, cs) for ts, cs in reversed(self.cpu) if t - ts >= window_s * 1e9), None)
            if old is not None and old[0] >= since and (c - old[1]) / ((t - old[0]) / 1e9) < limit_ms_per_s:
                end, quiet = old, True
                break
            if t - since > max_s * 1e9:
                end, quiet = (t, c), False
                break
            time.sleep(0.25)
            self.sample_cpu()
        begin = next(sample for sample in self.cpu if sample[0] >= since - 300_000_000)
        busy = (end[0] - begin[0]) / 1e9
        cores = (end[1] - begin[1]) / 1000 / busy if busy > 0.1 else 0.0
        return ((end[0] - since) / 1e9 if quiet else None), cores

    def rest_cpu(self, seconds):
        """ms of CPU per second of the whole tree while nothing happens."""
        t0, c0 = now(), cpu_ms(self.pid)
        time.sleep(seconds)
        t1, c1 = now(), cpu_ms(self.pid)
        return (c1 - c0) / ((t1 - t0) / 1e9)

    def sleep_until(self, t):
        while now() < t:
            time.sleep(min(0.25, (t - now()) / 1e9))

    def caret_to_start(self):
        # Both programs give their text the keyboard focus when they open a document, with the
        # caret at the start already; this only makes sure of the caret. No click: WebKit carries
        # mouse and key events in separate queues, so a click can land after a later key.
        self.bench.probe.ask('type 50000 Control_L+Home')

    def shot(self, label):
        if not self.bench.shots:
            return
        ppm = os.path.join(self.run, 'shot.ppm')
        try:
            self.bench.probe.ask(f'shot {self.window} {ppm}')
        except ProbeError:
            return
        name = f'{self.bench.round_label}-{self.program.key}-{label}.png'
        ppm_to_png(ppm, os.path.join(self.bench.shots, name))
        os.unlink(ppm)

    def close(self):
        pids = list(process_tree(self.pid))
        for sig, grace in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
            for pid in pids:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            end = time.time() + grace
            while time.time() < end and any(alive(pid) for pid in pids):
                self.process.poll()
                time.sleep(0.05)
            if not any(alive(pid) for pid in pids):
                break
        self.process.wait()
        self.log.close()
        shutil.rmtree(self.run, ignore_errors=True)


def alive(pid):
    try:
        with open(f'/proc/{pid}/stat') as f:
            return f.read().split(') ')[-1][0] != 'Z'
    except OSError:
        return False


def ppm_to_png(ppm, png):
    with open(ppm, 'rb') as f:
        data = f.read()
    header = data.split(b'\n', 3)
    w, h = (int(v) for v in header[1].split())
    pixels = header[3]
    rows = b''.join(b'\0' + pixels[y * w * 3:(y + 1) * w * 3] for y in range(h))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    with open(png, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(rows, 6)) + chunk(b'IEND', b''))
