// The board rules live in this folder.
