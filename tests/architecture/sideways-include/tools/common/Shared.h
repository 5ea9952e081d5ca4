// What the programs in tools/ share: any of them may include it.
