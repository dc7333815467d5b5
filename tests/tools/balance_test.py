#!/usr/bin/python3
"""The balance report reads its figures from event logs: a fixture of logs with known outcomes gives
known figures, and the page with its plots is written."""
import json
import sys
import tempfile
import unittest
from argparse import Namespace
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FIXTURES = Path(__file__).resolve().parent / "balance"
sys.path.insert(0, str(ROOT / "scripts"))
import balance  # noqa: E402  (scripts/balance.py)

BANDS = [("cheap", 0, 25), ("low", 25, 100), ("mid", 100, 300), ("high", 300, 800)]


def read(name):
    with open(FIXTURES / name) as f:
        return balance.summarise_log(f, BANDS)


class SummariseLog(unittest.TestCase):
    def test_outcomes_causes_and_times(self):
        cases = [
            # log, outcome, cause, seconds, budget seconds, fail progress, lives lost
            ("won.jsonl", "won", None, 20.0, 8.0, None, 1),
            ("obstacle.jsonl", "lost", "obstacle", 7.017, None, 0.3, 2),
            ("camera.jsonl", "lost", "camera", 6.0, None, 0.55, 1),
            ("continued.jsonl", "timeout", None, 29.0, None, None, 1),
        ]
        for log, outcome, cause, seconds, budget_s, fail_p, lives in cases:
            with self.subTest(log=log):
                run = read(log)
                self.assertEqual(run["outcome"], outcome)
                self.assertEqual(run["cause"], cause)
                self.assertAlmostEqual(run["seconds"], seconds)
                self.assertEqual(run["budgetSeconds"], budget_s)
                self.assertEqual(run["failProgress"], fail_p)
                self.assertEqual(run["livesLost"], lives)
        self.assertEqual(read("continued.jsonl")["continues"], 1)

    def test_items_are_counted_by_the_price_band_of_each_landing(self):
        run = read("won.jsonl")  # landings of 20, 40 and 400
        self.assertEqual(run["items"], {"cheap": 1, "low": 1, "mid": 0, "high": 1})
        self.assertEqual(run["money"], [(2.0, 20), (4.0, 60), (8.0, 460)])


class Report(unittest.TestCase):
    def runs(self):
        out = []
        for log, skill, seed in (("won.jsonl", "1", 1), ("obstacle.jsonl", "1", 2), ("camera.jsonl", "idle", 3)):
            run = read(log)
            run.update(skill=skill, seed=seed)
            out.append(run)
        return out

    def test_aggregate_win_rates_and_fail_causes(self):
        table = balance.aggregate(self.runs())
        self.assertEqual(table["1"]["4"]["winRate"], 0.5)
        self.assertEqual(table["1"]["4"]["obstacle"], 1)
        self.assertEqual(table["idle"]["5"]["camera"], 1)
        self.assertEqual(table["1"]["4"]["meanWonSeconds"], 20.0)

    def test_comparison_names_what_moved(self):
        table = balance.aggregate(self.runs())
        old = json.loads(json.dumps(table))
        old["1"]["4"].update(won=2, winRate=1.0)
        text = balance.compare_summary(table, old)
        self.assertIn("at skill 1 the win rate over levels 4-4 went from 100% to 50%", text)
        self.assertIn("level 4: 100% to 50%", text)

    def test_page_and_plots_are_written(self):
        runs = self.runs()
        table = balance.aggregate(runs)
        with tempfile.TemporaryDirectory() as tmp:
            out = Path(tmp)
            figures = balance.plot_all(runs, table, out)
            balance.write_page(out, table, figures, Namespace(runs=1, seconds=240.0), None)
            page = (out / "index.html").read_text()
            self.assertGreaterEqual(len(figures), 7)
            for name, _ in figures:
                png = (out / name).read_bytes()
                self.assertTrue(png.startswith(b"\x89PNG"), name)
                self.assertIn(f'src="{name}"', page)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
