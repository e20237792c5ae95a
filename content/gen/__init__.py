"""Generators of the game's own content: images, atlases, sounds, music,
songs, charts, data files, fonts, the placeholder video and the manifests.

Every asset is drawn or synthesised here; nothing is copied from elsewhere
except the DejaVu fonts (with their licence). Each asset's generator draws
its random numbers from a generator seeded by hash(master seed, asset id), so
changing one asset leaves every other file byte-identical.
"""
