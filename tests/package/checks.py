"""What the package checks share: each check printed as it is made, and the exit status they add
up to."""


class Checks:
    def __init__(self):
        self.failed = 0

    def expect(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        self.failed += not ok

    def status(self):
        """Says how many checks failed; the exit status for the whole run."""
        print(f"{self.failed} check(s) failed")
        return 1 if self.failed else 0
