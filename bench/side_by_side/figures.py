"""The figures of the side-by-side benchmark: each method of Bench starts one program on its document,
measures from outside and writes its values into the round's result. FIGURES names them for the
table, in the table's order."""

import random
import statistics
import time

from harness import ProbeError, Session, now, pss_mib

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
        s = Session(self, program, document)
        try:
            ready = s.text_painted(program.lines_region(2, 5))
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
                width, height = (int(v) for v in self.probe.ask(f'size {s.window}'))
                # The question is the web view's own dialog: a light box in the middle of a dark page.
                # The light box's middle, and the dimmed page's lower left corner beside it.
                (shown,) = self.probe.ask(f'waitdialog {s.window} {width // 2 - 60} {height // 2 - 15} 120 30 '
                                          f'10 {height - 50} 150 40 0.6 4000 180000')
                result['large_question'] = (int(shown) - s.started) / 1e6
                s.shot('large-question')
                self.probe.ask('type 0 Return')
            painted = s.text_painted(program.lines_region(2, 5))
            result['large'] = (painted - s.started) / 1e6
            result['large_frames'] = s.frame_log()
            quiet, cores = s.wait_quiet(painted, max_s=self.args.quiet_max)
            result['large_quiet'] = quiet if quiet is not None else float('inf')
            result['large_cores'] = cores
            s.shot('large')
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
    ('large_question', 'a 10 MiB .js file restored: size question shown, from process start', 'ms', '{:,.0f} ms'),
    ('large', 'a 10 MiB .js file restored: first lines painted, from process start', 'ms', '{:,.0f} ms'),
    ('large_quiet', 'CPU after that 10 MiB open: seconds from painted until the tree is quiet', 's', '{:,.1f} s'),
    ('large_cores', 'CPU after that 10 MiB open: cores busy until quiet', 'cores', '{:,.2f}'),
    ('rest', 'CPU of the tree at rest, editor focused, no input', 'ms/s', '{:,.1f} ms per s'),
    ('typing', 'memory after typing {keys:,} keys into a 1 MiB file, {idle:g} s idle (PSS delta)', 'MiB', '{:+,.0f} MiB'),
    ('typing_s', 'typing those {keys:,} keys, {rate:g} a second: from the first key sent until the text stops moving',
     's', '{:,.1f} s'),
]


# A ratio of a difference or of a near-zero rate says nothing.
NO_RATIO = {'typing', 'rest'}
