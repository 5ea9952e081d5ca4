#!/usr/bin/python3
"""Prints the accessibility tree of a running program as a screen reader
sees it: one line a node, indented by depth, with its role and name
("push button\tStart"), and the value of a node that has one ("progress
bar\tProgress\tvalue=40/100"), read over AT-SPI from the desktop's registry.

    atspi-tree.py [--app NAME] [--wait SECONDS] [--depth N]

--app picks the application by its name on the bus (the program's
QCoreApplication name, such as "lom"); --wait waits that long for it to
appear. Window tests check the lines with grep; the exit status is 1 when
the application did not appear.
"""
import argparse
import sys
import time

import pyatspi


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        if application is not None and (name is None or application.name == name):
            return application
    return None


def dump(node, depth, limit, out):
    try:
        role = node.getRoleName()
        name = node.name or ""
        count = node.childCount
    except Exception:  # a node that went away while it was read
        return
    line = "%s%s\t%s" % ("  " * depth, role, name.replace("\t", "\\t"))
    try:
        value = node.queryValue()
        line += "\tvalue=%g/%g" % (value.currentValue, value.maximumValue)
    except NotImplementedError:
        pass
    except Exception:
        pass
    out.write(line + "\n")
    if depth >= limit:
        return
    # Long lists of matches: their first rows say enough.
    for i in range(min(count, 50)):
        child = node.getChildAtIndex(i)
        if child is not None:
            dump(child, depth + 1, limit, out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app")
    parser.add_argument("--wait", type=float, default=10.0)
    parser.add_argument("--depth", type=int, default=30)
    args = parser.parse_args()
    deadline = time.monotonic() + args.wait
    application = find_application(args.app)
    while application is None and time.monotonic() < deadline:
        time.sleep(0.2)
        application = find_application(args.app)
    if application is None:
        sys.stderr.write("atspi-tree: no application %s on the bus\n" % (args.app or ""))
        return 1
    dump(application, 0, args.depth, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
