"""The figures of the side-by-side benchmark: each method of Bench starts one program on its document,
measures from outside and writes its values into the round's result. FIGURES names them for the
table, in the table's order."""

import os
import random
import shutil
import statistics
import time

from harness import MIB, QUIET_MS_PER_S, ProbeError, Session, cpu_ms, log, now, pss_mib, thread_cpu_ms

# A held key repeats 30 times a second; the aim is that the window has caught up this soon after
# the last repeat.
HELD_GAP_US = 33333
HELD_PRESSES = 300
CAUGHT_UP_S = 0.15

def per_key(before, after, presses):
    """Each thread's CPU a key between two thread_cpu_ms readings, largest first, those over 0.2 ms."""
    costs = {k: (after[k] - before.get(k, 0)) / presses for k in after}
    return {k: round(v, 2) for k, v in sorted(costs.items(), key=lambda kv: -kv[1]) if v >= 0.2}


def typing_keys(count, seed):
    """Letters and spaces; a line ends after a space, where no suggestion list can take the Return."""
    rng = random.Random(seed)
    keys = []
    while len(keys) < count:
        keys += [rng.choice('etaoinshrdlu') for _ in range(rng.randint(2, 8))] + ['space']
        if rng.random() < 0.08:
            keys.append('Return')
    return keys[:count]


class Bench:
    def __init__(self, args, display, probe, docs, shots):
        self.args, self.display, self.probe, self.docs, self.shots = args, display, probe, docs, shots
        self.round_label = 'warm-up'

    def answer_size_question(self, s, insist=False):
        """Waits for the question a file over 1 MiB brings and answers it (OK is the default); the
        moment it was seen. With insist, the answer is repeated while the question still shows:
        for figures that do not time the open."""
        width, height = (int(v) for v in self.probe.ask(f'size {s.window}'))
        # The question is the web view's own dialog: a light box in the middle of a dark page.
        # The light box's middle, and the dimmed page's lower left corner beside it.
        where = f'{s.window} {width // 2 - 60} {height // 2 - 15} 120 30 10 {height - 50} 150 40 0.6 4000'
        (shown,) = self.probe.ask(f'waitdialog {where} 180000')
        s.shot('large-question')
        # On a loaded machine the dialog may show before it takes keys: answered again while it
        # still shows 3 s later (a Return that reached it would have closed it by then).
        for _ in range(5 if insist else 1):
            self.probe.ask('type 0 Return')
            if not insist:
                break
            time.sleep(3)
            try:
                self.probe.ask(f'waitdialog {where} 100')
            except ProbeError:
                break
        return int(shown)

    def open(self, program, documents, folder=None, first_lines=(2, 5)):
        """A start on restored documents, the size question answered where one is asked: the
        session and the moment the active document's first lines (lines 2-5 unless told) were
        painted."""
        s = Session(self, program, documents, folder)
        try:
            listed = [documents] if isinstance(documents, str) else documents
            if program.asks_large and any(os.path.getsize(d) > MIB for d in listed):
                self.answer_size_question(s, insist=True)
            return s, s.text_painted(program.lines_region(*first_lines))
        except BaseException:
            s.close()
            raise

    def start(self, program, result):
        """Cold start on a restored small .js file: mapped, text painted, PSS 10 s later, CPU at rest."""
        s = Session(self, program, self.docs['small_js'])
        try:
            ready = s.text_painted(program.lines_region(2, 5))
            result['map'] = (s.mapped - s.started) / 1e6
            result['ready'] = (ready - s.started) / 1e6
            result['ready_frames'] = s.frame_log()
            s.sleep_until(ready + 10_000_000_000)
            result['pss'], result['pss_parts'] = pss_mib(s.pid)
            s.shot('small-js')
            # At rest: no input since the start, the text has the keyboard focus (both programs
            # give it on opening), the pointer is outside the window.
            result['rest'] = s.rest_cpu(self.args.rest_seconds)
        finally:
            s.close()

    def keys(self, program, document, name, result, typing=False):
        """Key press to changed pixels of the typed line; then, optionally, the memory typing keeps."""
        s, ready = self.open(program, document)
        try:
            if os.path.getsize(document) > MIB:
                # What the open leaves running is not what a key costs.
                s.wait_quiet(ready, max_s=self.args.quiet_max)
            s.sleep_until(ready + 2_000_000_000)
            s.caret_to_start()
            time.sleep(1.5)
            x, y, w, h = program.lines_region(1, 1)
            latencies, missed = [], 0
            for _ in range(self.args.presses):
                try:
                    pressed, changed = self.probe.ask(f'keylatency {s.window} {x} {y} {w} {h} x 1000 10000 100')
                    latencies.append((int(changed) - int(pressed)) / 1e6)
                except ProbeError:
                    missed += 1
                # Off the beat of frames and caret blinks.
                time.sleep(random.uniform(0.2, 0.4))
            if not latencies:
                s.shot(f'{name}-no-key')
                raise RuntimeError(f'{program.name}: no key press showed on line 1')
            result[name] = statistics.median(latencies)
            result[name + '_p90'] = sorted(latencies)[int(len(latencies) * 0.9)]
            result[name + '_missed'] = missed
            s.shot(name)
            if typing:
                time.sleep(3)
                before, before_parts = pss_mib(s.pid)
                keys = typing_keys(self.args.typing_keys, len(self.round_label))
                typed_region = program.lines_region(1, 20)
                ink_before = s.record(typed_region, quiet_ms=300, min_ink=0, keep_all=False)[-1][1]
                first = now()
                for i in range(0, len(keys), 100):
                    self.probe.ask(f'type {self.args.typing_gap_us} ' + ' '.join(keys[i:i + 100]))
                settled = s.settle(first)
                # A program that never took the keys would otherwise look like one that kept up.
                if s.record(typed_region, quiet_ms=300, min_ink=0, keep_all=False)[-1][1] == ink_before:
                    s.shot('typing-not-shown')
                    raise RuntimeError(f'{program.name}: the typed text never showed')
                result['typing_s'] = (settled - first) / 1e9
                s.sleep_until(settled + int(self.args.typing_idle * 1e9))
                after, after_parts = pss_mib(s.pid)
                result['typing'] = after - before
                result['typing_parts'] = {k: round(v - before_parts.get(k, 0), 1) for k, v in after_parts.items()}
                result['typing_pss'] = after
                s.shot('typed')
        finally:
            s.close()

    def large(self, program, result):
        """A 10 MiB .js restored: the size question (if asked), first lines painted, CPU until quiet."""
        s = Session(self, program, self.docs['js_10m'])
        try:
            if program.asks_large:
                result['large_question'] = (self.answer_size_question(s) - s.started) / 1e6
            painted = s.text_painted(program.lines_region(2, 5))
            result['large'] = (painted - s.started) / 1e6
            result['large_frames'] = s.frame_log()
            quiet, cores = s.wait_quiet(painted, max_s=self.args.quiet_max)
            result['large_quiet'] = quiet if quiet is not None else float('inf')
            result['large_cores'] = cores
            s.shot('large')
        finally:
            s.close()


    # ------------------------------------------------------------ held keys and the typing rate

    def held(self, program, result):
        """A held key at 30 repeats a second for 10 s: x at the start of line 1 of the 1 MiB .txt,
        then Down from line 1 (the view scrolls). How long the window goes on changing after the
        last repeat, and the CPU of the tree and of each thread a key."""
        s, ready = self.open(program, self.docs['txt_1m'])
        try:
            s.sleep_until(ready + 2_000_000_000)
            for name, key in (('held_x', 'x'), ('held_down', 'Down')):
                s.caret_to_start()
                time.sleep(1.5)
                self.held_key(s, program, name, key, result)
                s.shot(name)
        finally:
            s.close()

    def held_key(self, s, program, name, key, result):
        threads, tree = thread_cpu_ms(s.pid), cpu_ms(s.pid)
        _first, last = (int(v) for v in self.probe.ask(f'beat {HELD_GAP_US} ' + ' '.join([key] * HELD_PRESSES)))
        changed = s.last_change(program.lines_region(1, 20))
        result[name] = max(0, changed - last) / 1e9
        result[name + '_cpu'] = (cpu_ms(s.pid) - tree) / HELD_PRESSES
        result[name + '_threads'] = per_key(threads, thread_cpu_ms(s.pid), HELD_PRESSES)
        log(f'  {program.name} {name}: {result[name]:.2f} s after the last key, '
            f'{result[name + "_cpu"]:.1f} ms of CPU a key: {result[name + "_threads"]}')

    def rate(self, program, result):
        """The fastest of the rates tried (keys a second, rising) that the program keeps up with:
        x typed at the start of the 1 MiB .txt for --rate-seconds at each rate, and the window still
        within 0.15 s of the last key. The first rate missed ends the climb. One letter again and
        again: words would bring either program's completion popup, which shows once typing pauses
        and would count as a change after the last key."""
        s, ready = self.open(program, self.docs['txt_1m'])
        try:
            s.sleep_until(ready + 2_000_000_000)
            s.caret_to_start()
            time.sleep(1.5)
            result['rate'] = 0
            result['rate_lags'] = {}
            for rate in self.args.rates:
                keys = ['x'] * int(rate * self.args.rate_seconds)
                _first, last = (int(v) for v in self.probe.ask(f'beat {int(1e6 / rate)} ' + ' '.join(keys)))
                lag = max(0, s.last_change(program.lines_region(1, 20)) - last) / 1e9
                result['rate_lags'][rate] = round(lag, 3)
                if lag > CAUGHT_UP_S:
                    break
                result['rate'] = rate
                time.sleep(1)
            log(f'  {program.name} rates: {result["rate_lags"]}')
        finally:
            s.close()

    def saves(self, program, result):
        """200 Ctrl+S in 10 s on a 1 MiB .txt of its own, then x: until the typed x is painted."""
        copy = os.path.join(program.root, f'saved-{self.round_label}.txt')
        shutil.copyfile(self.docs['txt_1m'], copy)
        s, ready = self.open(program, copy)
        try:
            s.sleep_until(ready + 2_000_000_000)
            s.caret_to_start()
            time.sleep(1.5)
            self.probe.ask('beat 50000 ' + ' '.join(['Control_L+s'] * 200))
            x, y, w, h = program.lines_region(1, 1)
            pressed, changed = self.probe.ask(f'keylatency {s.window} {x} {y} {w} {h} x 1000 120000 100')
            result['saves'] = (int(changed) - int(pressed)) / 1e9
            s.shot('saves')
        finally:
            s.close()
            os.unlink(copy)

    # ------------------------------------------------------------ folders, sessions and tabs

    def explorer(self, program, result):
        """The small .js restored without a folder and with the explorer on a folder of 20,000 files
        (and one of 5,000 sorted first): ready and PSS 10 s after it for both, the tree painted, and
        a click on the folder of 5,000 to its children painted. Only QORVEX has an explorer."""
        if not program.explorer:
            return
        s, ready = self.open(program, self.docs['small_js'])
        try:
            result['explorer_base_ready'] = (ready - s.started) / 1e6
            s.sleep_until(ready + 10_000_000_000)
            base, _ = pss_mib(s.pid)
        finally:
            s.close()
        program = program.with_folder()
        # The tree is watched from the window's map on: watched only after the editor's text had
        # held still (as `open` waits), it was always seen later than that.
        s = Session(self, program, self.docs['small_js'], self.docs['explorer'])
        try:
            tree = s.text_painted(program.tree_region(2, 10))
            result['explorer_tree'] = (tree - s.started) / 1e6
            result['explorer_tree_ratio'] = result['explorer_tree'] / result['explorer_base_ready']
            s.sleep_until(tree + 10_000_000_000)
            result['explorer_pss'] = pss_mib(s.pid)[0] - base
            s.shot('explorer')
            cx, cy = program.tree_row(1)
            x, y, w, h = program.tree_region(2, 10)
            clicked, changed = self.probe.ask(f'clicklatency {s.window} {cx} {cy} {x} {y} {w} {h} 1000 60000 100')
            result['explorer_click'] = (int(changed) - int(clicked)) / 1e6
            time.sleep(1)
            s.shot('explorer-opened')
        finally:
            s.close()

    def restore(self, program, result):
        """Sessions of 1, 20 and 50 different 64 KiB .txt files restored (the last one active):
        from process start until the text stops changing, and the cost of each extra file."""
        for count in (1, 20, 50):
            s = Session(self, program, self.docs['restore'][:count])
            try:
                # Each restored tab may show on its way to the last one: the last change counts.
                frames = s.record(program.lines_region(1, 20, tabs=count), quiet_ms=4000, min_changed=100, keep_all=False)
                result[f'restore_{count}'] = (frames[-1][0] - s.started) / 1e6
                s.shot(f'restore-{count}')
            finally:
                s.close()
        result['restore_per_file'] = (result['restore_50'] - result['restore_1']) / 49

    def tabs(self, program, result):
        """20 different 1 MiB .txt files open: switching between two neighbouring tabs, to the
        text's first changed pixels (QORVEX by a click on the tab, GNOME Text Editor by its
        Control+Page Up / Down)."""
        s = Session(self, program, self.docs['tabs'])
        try:
            count = len(self.docs['tabs'])
            frames = s.record(program.lines_region(1, 20, tabs=count), quiet_ms=4000, min_changed=100,
                              keep_all=False)
            s.wait_quiet(frames[-1][0], max_s=self.args.quiet_max)
            time.sleep(1)
            s.shot('tabs')
            switches = []
            for i in range(self.args.switches):
                try:
                    start, changed = self.probe.ask(program.switch_tab(s.window, i % 2,
                                                                       program.lines_region(1, 5, tabs=count)))
                    switches.append((int(changed) - int(start)) / 1e6)
                except ProbeError:
                    pass
                time.sleep(random.uniform(0.4, 0.6))
            if not switches:
                s.shot('tabs-no-switch')
                raise RuntimeError(f'{program.name}: no tab switch showed')
            result['tab_switch'] = statistics.median(switches)
            s.shot('tabs-switched')
        finally:
            s.close()

    def json(self, program, result):
        """Format JSON (the command palette's) on a 5 MB one-line .json: PSS before, at its peak and
        once the tree is quiet, and seconds until quiet. Only QORVEX has the command."""
        if not program.explorer:
            return
        # One line: the welcome screen shows nothing where it stands.
        s, ready = self.open(program, self.docs['json_5m'], first_lines=(1, 1))
        try:
            s.wait_quiet(ready, max_s=self.args.quiet_max)
            time.sleep(2)
            result['json_pss_before'] = pss_mib(s.pid)[0]
            self.probe.ask('type 50000 Control_L+Shift_L+p')
            time.sleep(2)
            self.probe.ask('type 30000 f o r m a t space j s o n')
            # A busy page takes the typed filter late; Return goes once it has.
            s.sample_cpu()
            s.wait_quiet(now(), max_s=self.args.quiet_max)
            s.shot('json-palette')
            self.probe.ask('type 0 Return')
            begun = now()
            s.cpu = [(begun, cpu_ms(s.pid))]
            peak = 0
            while True:
                time.sleep(0.25)
                s.sample_cpu()
                peak = max(peak, pss_mib(s.pid)[0])
                t, c = s.cpu[-1]
                old = next(((ts, cs) for ts, cs in reversed(s.cpu) if t - ts >= 2e9), None)
                if old is not None and (c - old[1]) / ((t - old[0]) / 1e9) < QUIET_MS_PER_S:
                    result['json_quiet'] = (old[0] - begun) / 1e9
                    break
                if t - begun > self.args.quiet_max * 1e9:
                    result['json_quiet'] = float('inf')
                    break
            s.shot('json-formatted')
            # Formatted, the one line is many: a run whose command never ran gives no figure.
            if s.record(program.lines_region(2, 5), quiet_ms=300, min_ink=0, keep_all=False)[-1][1] < 400:
                for key in [k for k in result if k.startswith('json_')]:
                    del result[key]
                raise RuntimeError(f'{program.name}: Format JSON left the text on one line')
            result['json_pss_peak'] = peak
            result['json_pss_after'] = pss_mib(s.pid)[0]
        finally:
            s.close()


FIGURES = [
    # key, label, unit, format
    ('map', 'cold start to window mapped', 'ms', '{:,.0f} ms'),
    ('ready', 'cold start to editor ready (a restored small .js file\'s text painted)', 'ms', '{:,.0f} ms'),
    ('ready_window', 'the same QORVEX figure, against GNOME Text Editor\'s window mapped', 'ms', '{:,.0f} ms'),
    ('pss', 'memory, PSS of the whole process tree, 10 s after ready', 'MiB', '{:,.0f} MiB'),
    ('key_2k', 'key press to changed pixels, 2 KB .txt', 'ms', '{:,.1f} ms'),
    ('key_1m', 'key press to changed pixels, 1 MiB .txt', 'ms', '{:,.1f} ms'),
    ('key_2k_p90', 'key press to changed pixels, 2 KB .txt, 90th percentile', 'ms', '{:,.1f} ms'),
    ('key_10m', 'key press to changed pixels, 10 MiB .txt', 'ms', '{:,.1f} ms'),
    ('key_10m_p90', 'key press to changed pixels, 10 MiB .txt, 90th percentile', 'ms', '{:,.1f} ms'),
    ('held_x', 'x held for 10 s (300 presses 33 ms apart) at the start of a 1 MiB .txt: the window goes on changing '
     'after the last press for', 's', '{:,.2f} s'),
    ('held_x_cpu', 'the same: CPU of the whole tree a key', 'ms', '{:,.1f} ms'),
    ('held_down', 'Down held for 10 s from line 1 of the 1 MiB .txt (the view scrolls): changing after the last press',
     's', '{:,.2f} s'),
    ('held_down_cpu', 'the same: CPU of the whole tree a key', 'ms', '{:,.1f} ms'),
    ('rate', 'fastest typing rate of {rates} keys a second after which the window settles within 0.15 s of the last key',
     'keys/s', '{:,.0f} keys per s'),
    ('saves', '200 Ctrl+S in 10 s on a 1 MiB .txt, then a key: the typed text appears', 's', '{:,.2f} s'),
    ('large_question', 'a 10 MiB .js file restored: size question shown, from process start', 'ms', '{:,.0f} ms'),
    ('large', 'a 10 MiB .js file restored: first lines painted, from process start', 'ms', '{:,.0f} ms'),
    ('large_quiet', 'CPU after that 10 MiB open: seconds from painted until the tree is quiet', 's', '{:,.1f} s'),
    ('large_cores', 'CPU after that 10 MiB open: cores busy until quiet', 'cores', '{:,.2f}'),
    ('rest', 'CPU of the tree at rest, editor focused, no input', 'ms/s', '{:,.1f} ms per s'),
    ('explorer_pss', 'explorer on a folder of 20,000 files: PSS over the same start without a folder', 'MiB',
     '{:+,.0f} MiB'),
    ('explorer_tree', 'the same: process start to the tree painted', 'ms', '{:,.0f} ms'),
    ('explorer_tree_ratio', 'the same, against editor ready of the start without a folder', 'x', '{:,.2f}x'),
    ('explorer_click', 'a click on a folder of 5,000 entries to its children painted', 'ms', '{:,.0f} ms'),
    ('restore_1', 'a session of 1 64 KiB .txt file restored: process start until the window stops changing', 'ms',
     '{:,.0f} ms'),
    ('restore_20', 'the same, 20 files', 'ms', '{:,.0f} ms'),
    ('restore_50', 'the same, 50 files', 'ms', '{:,.0f} ms'),
    ('restore_per_file', 'each extra file of a restored session ((50 files - 1 file) / 49)', 'ms', '{:,.0f} ms'),
    ('tab_switch', 'switching tabs among 20 open 1 MiB .txt files: to the text\'s first changed pixels', 'ms',
     '{:,.0f} ms'),
    ('json_pss_before', 'Format JSON on a 5 MB one-line .json: PSS of the tree before', 'MiB', '{:,.0f} MiB'),
    ('json_pss_peak', 'the same: PSS at its highest while formatting', 'MiB', '{:,.0f} MiB'),
    ('json_pss_after', 'the same: PSS once the tree is quiet', 'MiB', '{:,.0f} MiB'),
    ('json_quiet', 'the same: seconds from the command until the tree is quiet', 's', '{:,.1f} s'),
    ('typing', 'memory after typing {keys:,} keys into a 1 MiB file, {idle:g} s idle (PSS delta)', 'MiB', '{:+,.0f} MiB'),
    ('typing_s', 'typing those {keys:,} keys, {rate:g} a second: from the first key sent until the text stops moving',
     's', '{:,.1f} s'),
]


# A ratio of a difference or of a near-zero rate says nothing.
NO_RATIO = {'typing', 'rest', 'explorer_pss', 'explorer_tree_ratio'}
