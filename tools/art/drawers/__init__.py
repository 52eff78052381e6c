"""Drawer modules: every module here is imported by make_art.py and registers its drawers."""
